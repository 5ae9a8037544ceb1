-- A hundred balls with integer positions and speeds, moved fifty steps in
-- a 500 by 500 box; the bounces off the walls are counted, N times over.
local function newRandom()
  return {seed = 74755}
end
local function nextValue(random)
  random.seed = (random.seed * 1309 + 13849) % 65536
  return random.seed
end
local function newBall(random)
  local ball = {x = 0, y = 0, xVel = 0, yVel = 0}
  ball.x = nextValue(random) % 500
  ball.y = nextValue(random) % 500
  ball.xVel = nextValue(random) % 300 - 150
  ball.yVel = nextValue(random) % 300 - 150
  return ball
end
local function bounce(ball)
  local bounced = false
  ball.x = ball.x + ball.xVel
  ball.y = ball.y + ball.yVel
  if ball.x > 500 then
    ball.x = 500
    if ball.xVel > 0 then
      ball.xVel = -ball.xVel
    end
    bounced = true
  end
  if ball.x < 0 then
    ball.x = 0
    if ball.xVel < 0 then
      ball.xVel = -ball.xVel
    end
    bounced = true
  end
  if ball.y > 500 then
    ball.y = 500
    if ball.yVel > 0 then
      ball.yVel = -ball.yVel
    end
    bounced = true
  end
  if ball.y < 0 then
    ball.y = 0
    if ball.yVel < 0 then
      ball.yVel = -ball.yVel
    end
    bounced = true
  end
  return bounced
end
local balls = {}
local bounces = 0
for round = 1, N do
  local random = newRandom()
  for i = 1, 100 do
    balls[i] = newBall(random)
  end
  for i = 1, 50 do
    for j = 1, 100 do
      if bounce(balls[j]) then
        bounces = bounces + 1
      end
    end
  end
end
return bounces
