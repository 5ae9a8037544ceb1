# cmake -DFROM=<file> -DTO=<file> -P CopyIfPresent.cmake: copies the file
# when it exists (and differs); a missing file is no error.
if(EXISTS "${FROM}")
  file(COPY_FILE "${FROM}" "${TO}" ONLY_IF_DIFFERENT)
endif()
