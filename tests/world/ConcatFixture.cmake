# Writes OUTPUT as the prelude (and the second prelude, when given) followed
# by the fixture SOURCE.
file(READ ${PRELUDE} prelude)
if(DEFINED PRELUDE2)
  file(READ ${PRELUDE2} second)
  string(APPEND prelude "\n${second}")
endif()
file(READ ${SOURCE} source)
file(WRITE ${OUTPUT}.tmp "${prelude}\n${source}")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
