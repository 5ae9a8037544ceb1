/*
 * Reads the options a tool is started with into the struct's strings and prints them. parse
 * matches each word against a table of pointers to the fields, so a new option needs just a table
 * row.
 */
#include "ProductOptions.h"

#include <cstdio>
#include <cstring>

bool ProductOptions::parse(int argc, char** argv, bool allowStackTrace) {
  struct Field {
    const char* option;
    std::string* value;
  } fields[] = {
      {"--product_name", &name},     {"--product_version", &version}, {"--product_desc", &description},
      {"--product_path", &dataDir},  {"--product_prefs", &prefsDir},  {"--product_cdrom", &cdromDir},
      {"--stack_trace", &stackTrace},
  };
  const char* program = argc > 0 ? argv[0] : "tool";
  bool seenName = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      // Everything after "--" is kept as it stands, even words that look like options.
      commandLine.assign(argv + i + 1, argv + argc);
      break;
    }
    Field* field = nullptr;
    for (Field& f : fields) {
      if (std::strcmp(argv[i], f.option) == 0) field = &f;
    }
    // A tool that does not allow the stack trace reports it as unknown.
    if (field == nullptr || (field->value == &stackTrace && !allowStackTrace)) {
      std::fprintf(stderr, "%s: unknown option %s\n", program, argv[i]);
      return false;
    }
    // The next word is taken as the value whatever it is, even "--".
    if (i + 1 >= argc) {
      std::fprintf(stderr, "%s: %s needs a value\n", program, argv[i]);
      return false;
    }
    *field->value = argv[++i];
    // Tracks the option itself, so an empty name still counts as given.
    seenName = seenName || field->value == &name;
  }
  if (!seenName) {
    std::fprintf(stderr, "%s: started without --product_name; this tool is started by the game\n", program);
    return false;
  }
  return true;
}

void ProductOptions::print() const {
  std::printf("Product:     %s (%s)\n", description.c_str(), name.c_str());
  std::printf("Version:     %s\n", version.c_str());
  std::printf("Data:        %s\n", dataDir.c_str());
  std::printf("Preferences: %s\n", prefsDir.c_str());
  if (!cdromDir.empty()) std::printf("CD-ROM:      %s\n", cdromDir.c_str());
}
