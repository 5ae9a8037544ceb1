# Writes a crowd variant of the Brawl for the match benchmark: the
# scenario's own source with another class name, no point or weight limits,
# and a loadComponents that loads the Brawl's pair of vehicles ROUNDS times
# over, each pair moved along the hall's width off the start markers (32
# units between the first and the last pair): vehicles loaded on one spot
# set off the physics at once.
# cmake -DSOURCE=s_Brawl.ice -DOUTPUT=s_BrawlCrowdN.ice -DCOUNT=N -DROUNDS=R -P BrawlCrowd.cmake
file(READ ${SOURCE} text)
string(REGEX REPLACE "#output [^\n]*\n" "" text "${text}")
string(REGEX REPLACE "\nclass s_Brawl\n" "\nclass s_BrawlCrowd${COUNT}\n" text "${text}")
string(REGEX REPLACE "getPointLimit = [^\n]*" "getPointLimit = 0" text "${text}")
string(REGEX REPLACE "getWeightLimit = [^\n]*" "getWeightLimit = 0" text "${text}")
string(REPLACE "  function loadComponents() as boolean" "  sub spread(id as integer, offset as float)
    at as Point
    at = system.getObjectPosition(id)
    at.y = at.y + offset
    call system.setObjectPosition(id, at)
  end sub

  function loadPair() as boolean" text "${text}")
string(REPLACE "loadComponents = " "loadPair = " text "${text}")
string(REGEX REPLACE "\nend class" "
  function loadComponents() as boolean
    round as integer
    offset as float
    loadComponents = true
    for round = 1 to ${ROUNDS}
      if not loadPair() then
        loadComponents = false
      end if
      offset = round
      offset = (offset - ${ROUNDS} / 2.0) * (32.0 / ${ROUNDS})
      call spread(vehicles(1), offset)
      call spread(vehicles(2), offset)
    next
  end function
end class" text "${text}")
foreach(check "class s_BrawlCrowd${COUNT}" "function loadPair()" "sub spread(" "getPointLimit = 0" "getWeightLimit = 0")
  string(FIND "${text}" "${check}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "BrawlCrowd.cmake: the Brawl's source no longer has the shape the crowd needs (${check})")
  endif()
endforeach()
file(WRITE ${OUTPUT} "' Made by bench/BrawlCrowd.cmake from Scenarios/s_Brawl.ice; bench only.\n${text}")
