-- A JSON-like text of 200 records built by appends, then scanned N times
-- character by character: objects and strings counted, numbers read and
-- summed.
local function build()
  local q = string.char(34)
  local s = "["
  for i = 1, 200 do
    if i > 1 then
      s = s .. ","
    end
    s = s .. "{" .. q .. "id" .. q .. ":" .. tostring(i * 37 % 1000) .. "," .. q .. "name" .. q .. ":" .. q .. "item" .. tostring(i) .. q .. "}"
  end
  return s .. "]"
end
local function scan(s)
  local objects, strings, total = 0, 0, 0
  local size = #s
  local i = 1
  while i <= size do
    local c = string.byte(s, i)
    if c == 123 then
      objects = objects + 1
    elseif c == 34 then
      strings = strings + 1
      i = i + 1
      while string.byte(s, i) ~= 34 do
        i = i + 1
      end
    elseif c >= 48 and c <= 57 then
      local v = 0
      while c >= 48 and c <= 57 do
        v = v * 10 + c - 48
        i = i + 1
        c = string.byte(s, i)
      end
      total = total + v
      i = i - 1
    end
    i = i + 1
  end
  return total + strings * 1000 + objects
end
local s = build()
local r = 0
for i = 1, N do
  r = r + scan(s) % 1000
end
return r + #s
