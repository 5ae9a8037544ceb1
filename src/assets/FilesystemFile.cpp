/*
 * Hands each reader its own copy, which opens the path unprefixed.
 */
#include "assets/FilesystemFile.h"

RCPtr<AssetFileEntry> FilesystemFile::makeReader() const { return new FilesystemFile(*this); }

bool FilesystemFile::open() { return openFullName(getPath(), "FilesystemFile::open(): "); }
