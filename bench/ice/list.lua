-- Linked lists of small objects: three lists made anew, then the
-- recursive "tail" over them, whose result list's length is summed N times.
local function length(e)
  local n = 0
  while e ~= nil do
    n = n + 1
    e = e.nextElement
  end
  return n
end
local function makeList(len)
  local e = nil
  if len > 0 then
    e = {value = len, nextElement = nil}
    e.nextElement = makeList(len - 1)
  end
  return e
end
local function isShorter(x, y)
  local xTail, yTail = x, y
  while yTail ~= nil do
    if xTail == nil then
      return true
    end
    xTail = xTail.nextElement
    yTail = yTail.nextElement
  end
  return false
end
local function tail(x, y, z)
  if isShorter(y, x) then
    return tail(tail(x.nextElement, y, z), tail(y.nextElement, z, x), tail(z.nextElement, x, y))
  else
    return z
  end
end
local s = 0
for i = 1, N do
  s = s + length(tail(makeList(15), makeList(10), makeList(6)))
end
return s
