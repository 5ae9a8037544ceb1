#ifndef QV_TESTS_FUZZ_FUZZSUPPORT_H
#define QV_TESTS_FUZZ_FUZZSUPPORT_H

// What every fuzz target shares: a scratch folder of the process's own for
// the files a reader must find on disk, a quiet log, and assertions that end
// the process (so that the fuzzer sees them as the faults they are).
//
// The outcomes the targets forgive, all of them in this one list, each with
// its reason. None forgives an assertion: setUpProcess makes every
// assertion abort, no target installs an assertion hook of its own, and
// none catches what an assertion raises. The game ends at one, and a file
// from outside is never a reason to end it.
// - A refusal (every target): the reader answers false or logs its report
//   ("CORRUPTED ASSET?: ...", "Parse error in ...", "Not a valid file
//   name", "No rooms available") and keeps nothing. That is how a bad file
//   is meant to end; the target only counts it as not having reached the
//   reader.
// - A damaged line, entry or chunk passed over with its log line and the
//   rest loaded: the readers of the player's files (profile, user_record,
//   wiringdocument) do that by design, and their targets check the round
//   trip and the ".bad" copy; a reader of the game's text files may pass
//   over a line it cannot read, with its log line; the model reader (cob)
//   skips what a chunk holds past what it knows (a later version's fields)
//   by the chunk's length.
// - InvalidComponent, thrown by a component entry (wiring): the exception is
//   the entry's refusal, and every loader of entries catches it the same way
//   (the vehicle loads without the component).
// - The code generation refusing a vehicle (wiringdocument: the template
//   run answers other than 0): the template's own report, and no class is
//   written. A class it writes that does not compile is forgiven only when
//   the document holds ICE of the player's own (its user sections): that
//   code is copied as it stands, and the compiler's errors are the player's
//   report; a vehicle without it must compile.
// - Template sources that hold LOOP, WHILE, FOR, GOTO or WRITELIST are not
//   run (template): nothing bounds a template's loop from outside, and
//   WRITELIST writes wherever its file name says. Templates are the game's
//   own code-generation files, which the game runs as they ship.
// - An allocation past 64 MiB fails (template), as when memory runs out:
//   the run reports it ("out of memory") and refuses the template.
// - The budgets the game has too: a class run stops at an instruction limit
//   (classfile: 20000 instructions for the object's making, 2000 for each
//   call), as the VM stops a class that runs too long; a script is worked
//   off for at most 2000 queued lines (script), as a script that runs itself
//   again goes on one line a frame in the game, never stopping it.
// - What scripts/fuzz bounds: an input longer than 64 KiB is not tried,
//   an input that runs longer than 10 s is a hang and one that takes more
//   than 2 GiB is a fault, both reported as failures.

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace qvfuzz {

// Once per process: HOME, the preferences and the data directory inside the
// scratch folder, the error log off, a failed assertion aborts. Every
// target calls it first thing; later calls only forget the error lines of
// the last input (see errorLogged).
void setUpProcess();

// The scratch folder, made on first use and removed when the process ends.
const std::string& scratchFolder();

// Writes the bytes to scratchFolder()/relative, making the folders on the
// way; answers the full path.
std::string writeScratchFile(const std::string& relative, const uint8_t* data, size_t size);

// Marks that the input got past the reader's first check (the reader took
// it for the kind of file it reads). The replay counts the inputs that did
// and fails when none of them did, so a target that never reaches its
// reader cannot pass unseen.
void reachedReader();
// How many inputs of this process reached their reader.
size_t readerReachCount();

// The error lines the game's log printed for this input (the log file
// itself is off), for readers that report a refusal only there.
size_t errorCount();
// True when one of those lines holds the text.
bool errorLogged(const std::string& text);

// The whole file's bytes; empty when it cannot be read.
std::string readFile(const std::string& path);

// The input as text, for readers that take a stream or a string.
inline std::string textOf(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace qvfuzz

#endif
