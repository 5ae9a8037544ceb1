-- Nested integer loops with a three-way condition on remainders.
local c = 0
for i = 1, N do
  for j = 1, 100 do
    if (i + j) % 3 == 0 then
      c = c + j
    elseif i % 5 == j % 5 then
      c = c - 1
    else
      c = c + 1
    end
  end
end
return c
