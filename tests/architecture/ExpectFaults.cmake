# Runs the layer check on a fixture tree and requires it to fail with exactly
# the fault lines of the tree's expected-faults.txt.
#   cmake -DCHECK=<qv_layer_check> -DTABLE=<table> -DTREE=<fixture root> -P ExpectFaults.cmake
execute_process(COMMAND ${CHECK} ${TABLE} ${TREE}
                RESULT_VARIABLE status OUTPUT_VARIABLE summary ERROR_VARIABLE faults)
file(READ ${TREE}/expected-faults.txt expected)
message("${summary}${faults}")
if(NOT status EQUAL 1)
  message(FATAL_ERROR "the layer check ended with status ${status}, not 1 (faults found)")
endif()
if(NOT faults STREQUAL expected)
  message(FATAL_ERROR "the layer check reported other faults than ${TREE}/expected-faults.txt:\n${expected}")
endif()
