-- A doubly recursive count whose base case answers the constant 1.
local function fibo(n)
  if n < 2 then
    return 1
  else
    return fibo(n - 1) + fibo(n - 2)
  end
end
return fibo(N)
