#include "sound/DecoderFaultGuard.h"

#include <smpeg.h>

#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <setjmp.h>
#include <signal.h>

#include <cstdint>

namespace {

constexpr int kMaxSegments = 8;

struct CodeRange {
  uintptr_t begin = 0;
  uintptr_t end = 0;
};

// Filled once before the handler is installed; the handler only reads it.
CodeRange sRanges[kMaxSegments];
int sRangeCount = 0;
struct sigaction sPrevious;
// The way back into run() on this thread, while it calls the decoder.
thread_local sigjmp_buf* tWayBack = nullptr;

// Finds the executable segments of the object loaded at the base.
int collectSegments(dl_phdr_info* info, size_t, void* data) {
  const uintptr_t base = *static_cast<const uintptr_t*>(data);
  if (info->dlpi_addr != base) return 0;
  for (int i = 0; i < info->dlpi_phnum && sRangeCount < kMaxSegments; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type != PT_LOAD || !(header.p_flags & PF_X)) continue;
    sRanges[sRangeCount].begin = info->dlpi_addr + header.p_vaddr;
    sRanges[sRangeCount].end = sRanges[sRangeCount].begin + header.p_memsz;
    ++sRangeCount;
  }
  return 1;
}

void onArithmeticFault(int signalNumber, siginfo_t* info, void* context) {
  if (info != nullptr && DecoderFaultGuard::inDecoder(info->si_addr)) {
    if (tWayBack != nullptr) siglongjmp(*tWayBack, 1);
    pthread_exit(nullptr);
  }
  // Not the decoder's: the handling from before takes over, and the faulting
  // instruction, run again on return, raises the signal once more.
  sigaction(SIGFPE, &sPrevious, nullptr);
  (void)signalNumber;
  (void)context;
}

}  // namespace

bool DecoderFaultGuard::run(const std::function<void()>& body) {
  sigjmp_buf wayBack;
  if (sigsetjmp(wayBack, 1) != 0) {
    tWayBack = nullptr;
    return false;
  }
  tWayBack = &wayBack;
  body();
  tWayBack = nullptr;
  return true;
}

bool DecoderFaultGuard::inDecoder(const void* address) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(address);
  for (int i = 0; i < sRangeCount; ++i)
    if (at >= sRanges[i].begin && at < sRanges[i].end) return true;
  return false;
}

bool DecoderFaultGuard::install() {
  static const bool installed = [] {
    Dl_info library;
    if (dladdr(reinterpret_cast<void*>(&SMPEG_new), &library) == 0 || library.dli_fbase == nullptr) return false;
    uintptr_t base = 0;
    // dli_fbase is where the object's first segment is mapped; dl_iterate_phdr
    // names objects by their load bias, which is the same for a shared
    // library linked at address 0.
    base = reinterpret_cast<uintptr_t>(library.dli_fbase);
    dl_iterate_phdr(&collectSegments, &base);
    if (sRangeCount == 0) return false;
    struct sigaction action = {};
    action.sa_sigaction = &onArithmeticFault;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGFPE, &action, &sPrevious) == 0;
  }();
  return installed;
}
