-- A text of 2,000 letters built by appends from a pseudo-random sequence,
-- then searched for four words with string.find, each find checked with
-- string.sub; N rounds.
local words = {"abc", "dab", "cc", "bad"}
local found = 0
for round = 1, N do
  local s = ""
  local seed = round
  for i = 1, 2000 do
    seed = (seed * 1309 + 13849) % 65536
    s = s .. string.char(97 + math.floor(seed / 256) % 4)
  end
  for k = 1, 4 do
    local w = words[k]
    local pos = string.find(s, w, 1, true)
    while pos do
      if string.sub(s, pos + #w, pos + #w) == "a" then
        found = found + 2
      else
        found = found + 1
      end
      pos = string.find(s, w, pos + 1, true)
    end
  end
end
return found
