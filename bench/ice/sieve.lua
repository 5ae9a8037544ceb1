-- The sieve of Eratosthenes over 8,190 flags, counting the primes.
local size = 8190
local flags = {}
local count = 0
for pass = 1, N do
  count = 0
  for i = 1, size do
    flags[i] = true
  end
  for i = 2, size do
    if flags[i] then
      count = count + 1
      for k = i + i, size, i do
        flags[k] = false
      end
    end
  end
end
return count
