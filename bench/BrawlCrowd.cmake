# Writes a crowd variant of the Brawl for the match benchmark: the
# scenario's own source with another class name, no point or weight limits,
# COUNT / 2 vehicles a team through the Brawl's own per-team loading (its
# arrays and per-team limit widened to hold them), and each team's vehicles
# in ranks of up to eight across the hall, three units apart, from near the
# hall's end wall towards the centre: the Brawl's two columns behind the
# start marker would reach through the side walls past 16 a team, and
# vehicles that overlap set off the physics at once.
# cmake -DSOURCE=s_Brawl.ice -DOUTPUT=s_BrawlCrowdN.ice -DCOUNT=N -P BrawlCrowd.cmake
file(READ ${SOURCE} text)
math(EXPR per_team "${COUNT} / 2")
# Room for the player's own slot as well, should a run fill it.
math(EXPR slots "${COUNT} + 2")
function(replace_once pattern replacement)
  string(FIND "${text}" "${pattern}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "BrawlCrowd.cmake: the Brawl's source no longer has the shape the crowd needs (${pattern})")
  endif()
  string(REPLACE "${pattern}" "${replacement}" replaced "${text}")
  set(text "${replaced}" PARENT_SCOPE)
endfunction()
string(REGEX REPLACE "#output [^\n]*\n" "" text "${text}")
replace_once("\nclass s_Brawl\n" "\nclass s_BrawlCrowd${COUNT}\n")
string(REGEX REPLACE "getPointLimit = [^\n]*" "getPointLimit = 0" text "${text}")
string(REGEX REPLACE "getWeightLimit = [^\n]*" "getWeightLimit = 0" text "${text}")
replace_once("const MAX_PER_TEAM = 16" "const MAX_PER_TEAM = ${per_team}")
replace_once("vehicles(40) as integer" "vehicles(${slots}) as integer")
replace_once("teams(40) as integer" "teams(${slots}) as integer")
replace_once("alive(40) as boolean" "alive(${slots}) as boolean")
replace_once("vehiclesPerTeam = int(clamp(val(system.getGlobalProperty(PER_TEAM_PROPERTY)), 1.0, MAX_PER_TEAM))"
             "vehiclesPerTeam = MAX_PER_TEAM")
replace_once("    if perTeam > 1 then
      rows = (perTeam + 1) \\ 2
      row = k \\ 2
      at.x = at.x - cos(heading) * SPACING * (k mod 2)
      at.y = at.y + SPACING * (row - (rows - 1) / 2.0)
    end if"
"    if perTeam > 1 then
      rows = perTeam
      if rows > 8 then
        rows = 8
      end if
      row = k mod rows
      back = 3.0 * ((perTeam + rows - 1) \\ rows - 1) / 2.0
      if back > 5.0 then
        back = 5.0
      end if
      at.x = at.x + cos(heading) * (3.0 * (k \\ rows) - back)
      at.y = at.y + 3.0 * (row - (rows - 1) / 2.0)
    end if")
replace_once("    row as integer
    rows as integer
    at = system.getPointFromSpecial(marker)"
"    row as integer
    rows as integer
    back as float
    at = system.getPointFromSpecial(marker)")
file(WRITE ${OUTPUT} "' Made by bench/BrawlCrowd.cmake from Scenarios/s_Brawl.ice; bench only.\n${text}")
