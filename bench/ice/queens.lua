-- Every placement of eight queens, found by backtracking over arrays of
-- free rows and diagonals, counted N times.
local freeRows, freeRises, freeFalls = {}, {}, {}
local solutions = 0
local function place(c)
  if c > 8 then
    solutions = solutions + 1
    return
  end
  for r = 1, 8 do
    if freeRows[r] and freeRises[r + c] and freeFalls[r - c + 8] then
      freeRows[r] = false
      freeRises[r + c] = false
      freeFalls[r - c + 8] = false
      place(c + 1)
      freeRows[r] = true
      freeRises[r + c] = true
      freeFalls[r - c + 8] = true
    end
  end
end
for i = 1, 16 do
  freeRises[i] = true
  freeFalls[i] = true
end
for i = 1, 8 do
  freeRows[i] = true
end
for i = 1, N do
  place(1)
end
return solutions
