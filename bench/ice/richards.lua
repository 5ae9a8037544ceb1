-- An operating system's scheduler simulated with tasks, packets and
-- queues: an idle task, a worker, two handlers and two devices pass packets
-- until the idle task has counted down; the packets queued and the holds
-- are summed, N times over. A task is its control block, whose work is the
-- function its table holds for its kind.
local IDLER, WORKER, HANDLER_A, HANDLER_B, DEVICE_A, DEVICE_B = 0, 1, 2, 3, 4, 5
local DEVICE_PACKET, WORK_PACKET = 0, 1
local DATA_SIZE = 4
-- Bitwise exclusive or: LuaJIT's library, or Lua 5.4's operator.
local bxor = bit and bit.bxor or load("return function(a, b) return a ~ b end")()

local function newPacket(link, identity, kind)
  return {link = link, identity = identity, kind = kind, datum = 0, data = {0, 0, 0, 0}}
end

local function append(packet, queueHead)
  packet.link = nil
  if queueHead == nil then
    return packet
  end
  local mouse = queueHead
  while mouse.link ~= nil do
    mouse = mouse.link
  end
  mouse.link = packet
  return queueHead
end

-- A task of that kind (its work function) for the scheduler, with its own
-- fields.
local function newTask(fn, scheduler, fields)
  fields.link, fields.identity, fields.priority, fields.input = nil, 0, 0, nil
  fields.packetPending, fields.taskWaiting, fields.taskHolding = false, false, false
  fields.fn, fields.scheduler = fn, scheduler
  return fields
end

local function isTaskHoldingOrWaiting(t)
  return t.taskHolding or (not t.packetPending and t.taskWaiting)
end

local function addInputAndCheckPriority(t, packet, oldTask)
  if t.input == nil then
    t.input = packet
    t.packetPending = true
    if t.priority > oldTask.priority then
      return t
    end
  else
    t.input = append(packet, t.input)
  end
  return oldTask
end

local function runTask(t)
  local message = nil
  if t.packetPending and t.taskWaiting and not t.taskHolding then
    message = t.input
    t.input = message.link
    t.packetPending = t.input ~= nil
    t.taskWaiting = false
    t.taskHolding = false
  end
  return t:fn(message)
end

local function newScheduler()
  return {taskList = nil, currentTask = nil, currentTaskIdentity = 0, taskTable = {}, queuePacketCount = 0,
          holdCount = 0}
end

local function createTask(s, identity, priority, work, state, t)
  t.link = s.taskList
  t.identity = identity
  t.priority = priority
  t.input = work
  -- 0: running, 1: waiting, 2: waiting with a packet
  t.packetPending = state == 2
  t.taskWaiting = state > 0
  s.taskList = t
  s.taskTable[identity + 1] = t
end

local function holdSelf(s)
  s.holdCount = s.holdCount + 1
  s.currentTask.taskHolding = true
  return s.currentTask.link
end

local function queuePacket(s, packet)
  local t = s.taskTable[packet.identity + 1]
  s.queuePacketCount = s.queuePacketCount + 1
  packet.link = nil
  packet.identity = s.currentTaskIdentity
  return addInputAndCheckPriority(t, packet, s.currentTask)
end

local function markWaiting(s)
  s.currentTask.taskWaiting = true
  return s.currentTask
end

local function release(s, identity)
  local t = s.taskTable[identity + 1]
  t.taskHolding = false
  if t.priority > s.currentTask.priority then
    return t
  else
    return s.currentTask
  end
end

local function schedule(s)
  s.currentTask = s.taskList
  while s.currentTask ~= nil do
    if isTaskHoldingOrWaiting(s.currentTask) then
      s.currentTask = s.currentTask.link
    else
      s.currentTaskIdentity = s.currentTask.identity
      s.currentTask = runTask(s.currentTask)
    end
  end
end

local function clear(s)
  s.taskList = nil
  for i = 1, 6 do
    s.taskTable[i] = nil
  end
end

local function deviceFn(task, work)
  local s = task.scheduler
  if work == nil then
    if task.pending == nil then
      return markWaiting(s)
    end
    work = task.pending
    task.pending = nil
    return queuePacket(s, work)
  end
  task.pending = work
  return holdSelf(s)
end

local function handlerFn(task, work)
  local s = task.scheduler
  if work ~= nil then
    if work.kind == WORK_PACKET then
      task.workIn = append(work, task.workIn)
    else
      task.deviceIn = append(work, task.deviceIn)
    end
  end
  local workPacket = task.workIn
  if workPacket == nil then
    return markWaiting(s)
  end
  local count = workPacket.datum
  if count >= DATA_SIZE then
    task.workIn = workPacket.link
    return queuePacket(s, workPacket)
  end
  local devicePacket = task.deviceIn
  if devicePacket == nil then
    return markWaiting(s)
  end
  task.deviceIn = devicePacket.link
  devicePacket.datum = workPacket.data[count + 1]
  workPacket.datum = count + 1
  return queuePacket(s, devicePacket)
end

local function idleFn(task, work)
  local s = task.scheduler
  task.count = task.count - 1
  if task.count == 0 then
    return holdSelf(s)
  end
  if task.control % 2 == 0 then
    task.control = math.floor(task.control / 2)
    return release(s, DEVICE_A)
  else
    task.control = bxor(math.floor(task.control / 2), 53256)
    return release(s, DEVICE_B)
  end
end

local function workerFn(task, work)
  local s = task.scheduler
  if work == nil then
    return markWaiting(s)
  end
  if task.destination == HANDLER_A then
    task.destination = HANDLER_B
  else
    task.destination = HANDLER_A
  end
  work.identity = task.destination
  work.datum = 0
  for i = 1, DATA_SIZE do
    task.count = task.count + 1
    if task.count > 26 then
      task.count = 1
    end
    work.data[i] = 65 + task.count - 1
  end
  return queuePacket(s, work)
end

local total = 0
for i = 1, N do
  local s = newScheduler()
  createTask(s, IDLER, 0, nil, 0, newTask(idleFn, s, {control = 1, count = 10000}))
  local q = newPacket(nil, WORKER, WORK_PACKET)
  q = newPacket(q, WORKER, WORK_PACKET)
  createTask(s, WORKER, 1000, q, 2, newTask(workerFn, s, {destination = HANDLER_A, count = 0}))
  q = newPacket(nil, DEVICE_A, DEVICE_PACKET)
  q = newPacket(q, DEVICE_A, DEVICE_PACKET)
  q = newPacket(q, DEVICE_A, DEVICE_PACKET)
  createTask(s, HANDLER_A, 2000, q, 2, newTask(handlerFn, s, {}))
  q = newPacket(nil, DEVICE_B, DEVICE_PACKET)
  q = newPacket(q, DEVICE_B, DEVICE_PACKET)
  q = newPacket(q, DEVICE_B, DEVICE_PACKET)
  createTask(s, HANDLER_B, 3000, q, 2, newTask(handlerFn, s, {}))
  createTask(s, DEVICE_A, 4000, nil, 1, newTask(deviceFn, s, {}))
  createTask(s, DEVICE_B, 5000, nil, 1, newTask(deviceFn, s, {}))
  schedule(s)
  total = total + s.queuePacketCount + s.holdCount
  clear(s)
end
return total
