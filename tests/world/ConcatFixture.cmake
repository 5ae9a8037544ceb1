# Writes OUTPUT as the prelude followed by the fixture SOURCE.
file(READ ${PRELUDE} prelude)
file(READ ${SOURCE} source)
file(WRITE ${OUTPUT}.tmp "${prelude}\n${source}")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
