-- The same algorithms as the ICE benchmark programs, in Lua 5.4, with
-- 32-bit integers where the ICE programs have them.

local function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end

function bench_fib()
  return fib(24)
end

function bench_loop()
  local total = 0
  for i = 1, 1000000 do
    total = total + (i % 7)
  end
  return total
end

function bench_strings()
  local s = ""
  for i = 1, 2000 do
    s = s .. string.char(65 + (i % 26))
  end
  return #s
end

local Counter = {}
Counter.__index = Counter

function Counter.new()
  return setmetatable({count = 0}, Counter)
end

function Counter:bump(by)
  self.count = self.count + by
end

function bench_methods()
  local a, b = Counter.new(), Counter.new()
  for _ = 1, 200000 do
    a:bump(1)
    b:bump(2)
  end
  return a.count + b.count
end
