-- Float accumulation with a comparison on every step: eighths added or
-- half of them taken away, N steps (exact in single and double precision).
local s = 0.0
for i = 1, N do
  local x = (i % 8) * 0.125
  if x > 0.5 then
    s = s + x
  else
    s = s - x * 0.5
  end
end
return math.floor(s * 16)
