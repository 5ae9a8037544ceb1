-- A DeltaBlue-like incremental constraint solver: a chain of equality
-- constraints and a projection of scale constraints, each edited through
-- a plan extracted from the constraint graph, N times over; the sum of the
-- values checked at each step. Lists are linked nodes, as in the ICE
-- version; the graph's cycles are broken after each test.
local REQUIRED, STRONG_PREFERRED, PREFERRED, STRONG_DEFAULT, NORMAL, WEAK_DEFAULT, WEAKEST = 0, 1, 2, 3, 4, 5, 6
local NONE, FORWARD, BACKWARD = 0, 1, 2
local UNARY, BINARY = 1, 2
local STAY, EDIT, EQUALITY, SCALE = 1, 2, 3, 4

local function stronger(a, b) return a < b end
local function weaker(a, b) return a > b end
local function weakestOf(a, b) if a > b then return a else return b end end

-- Lists of linked nodes.
local function newList() return {first = nil, last = nil, size = 0} end
local function add(list, item)
  local node = {item = item, nextNode = nil}
  if list.last == nil then list.first = node else list.last.nextNode = node end
  list.last = node
  list.size = list.size + 1
end
local function removeFirst(list)
  local node = list.first
  list.first = node.nextNode
  if list.first == nil then list.last = nil end
  list.size = list.size - 1
  return node.item
end
local function remove(list, item)
  local previous, node = nil, list.first
  while node ~= nil do
    if node.item == item then
      if previous == nil then list.first = node.nextNode else previous.nextNode = node.nextNode end
      if list.last == node then list.last = previous end
      list.size = list.size - 1
      return
    end
    previous = node
    node = node.nextNode
  end
end

local function newVariable(value)
  return {value = value, constraints = newList(), determinedBy = nil, mark = 0, walkStrength = WEAKEST, stay = true}
end

local planner = {currentMark = 0, errors = 0}

local function newMark()
  planner.currentMark = planner.currentMark + 1
  return planner.currentMark
end

-- Constraints: a table with a kind and the variables it ties.
local function isSatisfied(c)
  if c.arity == UNARY then return c.satisfied else return c.direction ~= NONE end
end
local function outputVariable(c)
  if c.arity == UNARY then return c.myOutput end
  if c.direction == FORWARD then return c.v2 else return c.v1 end
end
local function inputVariable(c)
  if c.direction == FORWARD then return c.v1 else return c.v2 end
end
local function markUnsatisfied(c)
  if c.arity == UNARY then c.satisfied = false else c.direction = NONE end
end
local function markInputs(c, mark)
  if c.arity == UNARY then return end
  inputVariable(c).mark = mark
  if c.kind == SCALE then
    c.scale.mark = mark
    c.offset.mark = mark
  end
end
local function inputsKnown(c, mark)
  if c.arity == UNARY then return true end
  local i = inputVariable(c)
  return i.mark == mark or i.stay or i.determinedBy == nil
end
local function execute(c)
  if c.kind == EQUALITY then
    outputVariable(c).value = inputVariable(c).value
  elseif c.kind == SCALE then
    if c.direction == FORWARD then
      c.v2.value = c.v1.value * c.scale.value + c.offset.value
    else
      c.v1.value = math.floor((c.v2.value - c.offset.value) / c.scale.value)
    end
  end
end
local function recalculate(c)
  if c.arity == UNARY then
    c.myOutput.walkStrength = c.strength
    c.myOutput.stay = c.kind ~= EDIT
    if c.myOutput.stay then execute(c) end
    return
  end
  local ihn, out = inputVariable(c), outputVariable(c)
  out.walkStrength = weakestOf(c.strength, ihn.walkStrength)
  out.stay = ihn.stay
  if c.kind == SCALE then
    out.stay = ihn.stay and c.scale.stay and c.offset.stay
  end
  if out.stay then execute(c) end
end
local function chooseMethod(c, mark)
  if c.arity == UNARY then
    c.satisfied = c.myOutput.mark ~= mark and stronger(c.strength, c.myOutput.walkStrength)
    return
  end
  if c.v1.mark == mark then
    if c.v2.mark ~= mark and stronger(c.strength, c.v2.walkStrength) then c.direction = FORWARD else c.direction = NONE end
  elseif c.v2.mark == mark then
    if c.v1.mark ~= mark and stronger(c.strength, c.v1.walkStrength) then c.direction = BACKWARD else c.direction = NONE end
  elseif weaker(c.v1.walkStrength, c.v2.walkStrength) then
    if stronger(c.strength, c.v1.walkStrength) then c.direction = BACKWARD else c.direction = NONE end
  else
    if stronger(c.strength, c.v2.walkStrength) then c.direction = FORWARD else c.direction = BACKWARD end
  end
end
local function addToGraph(c)
  if c.arity == UNARY then
    add(c.myOutput.constraints, c)
    c.satisfied = false
  else
    add(c.v1.constraints, c)
    add(c.v2.constraints, c)
    if c.kind == SCALE then
      add(c.scale.constraints, c)
      add(c.offset.constraints, c)
    end
    c.direction = NONE
  end
end
local function removeFromGraph(c)
  if c.arity == UNARY then
    remove(c.myOutput.constraints, c)
    c.satisfied = false
  else
    remove(c.v1.constraints, c)
    remove(c.v2.constraints, c)
    if c.kind == SCALE then
      remove(c.scale.constraints, c)
      remove(c.offset.constraints, c)
    end
    c.direction = NONE
  end
end

local incrementalAdd, incrementalRemove

local function addConstraintsConsumingTo(v, list)
  local determining = v.determinedBy
  local node = v.constraints.first
  while node ~= nil do
    local c = node.item
    if c ~= determining and isSatisfied(c) then add(list, c) end
    node = node.nextNode
  end
end

local function addPropagate(c, mark)
  local todo = newList()
  add(todo, c)
  while todo.size > 0 do
    local d = removeFirst(todo)
    if outputVariable(d).mark == mark then
      incrementalRemove(c)
      return false
    end
    recalculate(d)
    addConstraintsConsumingTo(outputVariable(d), todo)
  end
  return true
end

local function satisfy(c, mark)
  chooseMethod(c, mark)
  if not isSatisfied(c) then
    if c.strength == REQUIRED then planner.errors = planner.errors + 1 end
    return nil
  end
  markInputs(c, mark)
  local out = outputVariable(c)
  local overridden = out.determinedBy
  if overridden ~= nil then markUnsatisfied(overridden) end
  out.determinedBy = c
  if not addPropagate(c, mark) then planner.errors = planner.errors + 1 end
  out.mark = mark
  return overridden
end

incrementalAdd = function(c)
  local mark = newMark()
  local overridden = satisfy(c, mark)
  while overridden ~= nil do
    overridden = satisfy(overridden, mark)
  end
end

local function removePropagateFrom(out)
  out.determinedBy = nil
  out.walkStrength = WEAKEST
  out.stay = true
  local unsatisfied = newList()
  local todo = newList()
  add(todo, out)
  while todo.size > 0 do
    local v = removeFirst(todo)
    local node = v.constraints.first
    while node ~= nil do
      if not isSatisfied(node.item) then add(unsatisfied, node.item) end
      node = node.nextNode
    end
    local determining = v.determinedBy
    node = v.constraints.first
    while node ~= nil do
      local nextC = node.item
      if nextC ~= determining and isSatisfied(nextC) then
        recalculate(nextC)
        add(todo, outputVariable(nextC))
      end
      node = node.nextNode
    end
  end
  return unsatisfied
end

incrementalRemove = function(c)
  local out = outputVariable(c)
  markUnsatisfied(c)
  removeFromGraph(c)
  local unsatisfied = removePropagateFrom(out)
  local strength = REQUIRED
  repeat
    local node = unsatisfied.first
    while node ~= nil do
      if node.item.strength == strength then incrementalAdd(node.item) end
      node = node.nextNode
    end
    strength = strength + 1
  until strength == WEAKEST
end

local function addConstraint(c)
  addToGraph(c)
  incrementalAdd(c)
  return c
end
local function destroyConstraint(c)
  if isSatisfied(c) then incrementalRemove(c) end
  removeFromGraph(c)
end

local function unary(kind, v, strength)
  return addConstraint({kind = kind, arity = UNARY, strength = strength, myOutput = v, satisfied = false})
end
local function equality(a, b, strength)
  return addConstraint({kind = EQUALITY, arity = BINARY, strength = strength, v1 = a, v2 = b, direction = NONE})
end
local function scaleConstraint(src, scale, offset, dst, strength)
  return addConstraint({kind = SCALE, arity = BINARY, strength = strength, v1 = src, v2 = dst, scale = scale,
                        offset = offset, direction = NONE})
end

local function makePlan(sources)
  local mark = newMark()
  local plan = newList()
  local todo = sources
  while todo.size > 0 do
    local c = removeFirst(todo)
    if outputVariable(c).mark ~= mark and inputsKnown(c, mark) then
      add(plan, c)
      outputVariable(c).mark = mark
      addConstraintsConsumingTo(outputVariable(c), todo)
    end
  end
  return plan
end
local function extractPlanFromEdit(edit)
  local sources = newList()
  if isSatisfied(edit) then add(sources, edit) end
  return makePlan(sources)
end
local function executePlan(plan)
  local node = plan.first
  while node ~= nil do
    execute(node.item)
    node = node.nextNode
  end
end

-- Lets go of the variables' ties to their constraints.
local function release(v)
  v.constraints = newList()
  v.determinedBy = nil
end

local function chainTest(n)
  local check = 0
  local vars = {}
  for i = 0, n do vars[i + 1] = newVariable(0) end
  for i = 1, n do equality(vars[i], vars[i + 1], REQUIRED) end
  unary(STAY, vars[n + 1], STRONG_DEFAULT)
  local edit = unary(EDIT, vars[1], PREFERRED)
  local plan = extractPlanFromEdit(edit)
  for i = 1, 100 do
    vars[1].value = i
    executePlan(plan)
    check = check + vars[n + 1].value
  end
  destroyConstraint(edit)
  for i = 1, n + 1 do release(vars[i]) end
  return check
end

local function change(v, newValue)
  local edit = unary(EDIT, v, PREFERRED)
  local plan = extractPlanFromEdit(edit)
  for i = 1, 10 do
    v.value = newValue
    executePlan(plan)
  end
  destroyConstraint(edit)
end

local function projectionTest(n)
  local check = 0
  local scale, offset = newVariable(10), newVariable(1000)
  local sources, dests = {}, {}
  for i = 1, n do
    sources[i] = newVariable(i)
    dests[i] = newVariable(i)
    unary(STAY, sources[i], NORMAL)
    scaleConstraint(sources[i], scale, offset, dests[i], REQUIRED)
  end
  change(sources[n], 17)
  check = check + dests[n].value
  change(dests[n], 1050)
  check = check + sources[n].value
  change(scale, 5)
  for i = 1, n do check = check + dests[i].value end
  change(offset, 2000)
  for i = 1, n do check = check + dests[i].value end
  for i = 1, n do
    release(sources[i])
    release(dests[i])
  end
  release(scale)
  release(offset)
  return check
end

local total = 0
for i = 1, N do
  total = total + chainTest(100) + projectionTest(100)
end
return total + planner.errors
