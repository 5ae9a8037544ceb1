-- Ackermann's function for m = 2: deep recursion on two arguments.
local function ack(m, n)
  if m == 0 then
    return n + 1
  elseif n == 0 then
    return ack(m - 1, 1)
  else
    return ack(m - 1, ack(m, n - 1))
  end
end
local s = 0
for i = 1, N do
  s = s + ack(2, 100)
end
return s
