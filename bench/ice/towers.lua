-- The towers of Hanoi with disks as linked objects on three piles: a tower
-- of 13 disks built and moved N times; the moves are counted.
local piles = {}
local moves = 0
local function pushDisk(disk, pile)
  local top = piles[pile]
  if top ~= nil then
    if disk.size >= top.size then
      moves = -1000000
    end
  end
  disk.nextDisk = top
  piles[pile] = disk
end
local function popDiskFrom(pile)
  local top = piles[pile]
  piles[pile] = top.nextDisk
  top.nextDisk = nil
  return top
end
local function moveTopDisk(source, target)
  pushDisk(popDiskFrom(source), target)
  moves = moves + 1
end
local function buildTowerAt(pile, disks)
  for i = disks, 1, -1 do
    pushDisk({size = i, nextDisk = nil}, pile)
  end
end
local function moveDisks(disks, source, target)
  if disks == 1 then
    moveTopDisk(source, target)
  else
    local other = 6 - source - target
    moveDisks(disks - 1, source, other)
    moveTopDisk(source, target)
    moveDisks(disks - 1, other, target)
  end
end
for i = 1, N do
  piles[1], piles[2], piles[3] = nil, nil, nil
  buildTowerAt(1, 13)
  moveDisks(13, 1, 2)
end
return moves
