-- The points of an N by N grid over the Mandelbrot set that stay within
-- radius 2 for 50 steps, in float arithmetic (see BenchMandelbrot.ice for
-- the grid's size).
local inside = 0
for y = 0, N - 1 do
  local ci = 2.0 * y / N - 1.0
  for x = 0, N - 1 do
    local cr = 2.0 * x / N - 1.5
    local zr, zi = 0.0, 0.0
    local escaped = false
    for k = 1, 50 do
      local t = zr * zr - zi * zi + cr
      zi = 2.0 * zr * zi + ci
      zr = t
      if zr * zr + zi * zi > 4.0 then
        escaped = true
        break
      end
    end
    if not escaped then
      inside = inside + 1
    end
  end
end
return inside
