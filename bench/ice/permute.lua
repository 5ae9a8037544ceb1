-- Every permutation of six values, made by swaps in an array; the calls
-- are counted, N times over.
local v = {}
local count = 0
local function swap(i, j)
  local t = v[i + 1]
  v[i + 1] = v[j + 1]
  v[j + 1] = t
end
local function permute(n)
  count = count + 1
  if n ~= 0 then
    local m = n - 1
    permute(m)
    for i = m, 0, -1 do
      swap(m, i)
      permute(m)
      swap(m, i)
    end
  end
end
for i = 1, 6 do
  v[i] = i
end
for i = 1, N do
  permute(6)
end
return count
