-- loops, conditions, and/or chains, multiple assignment and scopes
function control(a, b, c)
  local r = nil
  if a then r = 1 elseif b then r = 2 elseif c then r = 3 else r = 4 end
  if a and b or c then r = r + 1 end
  if not (a or b) and c then r = r - 1 end
  if a then
    if b then r = 10 end
  else
    r = 20
  end
  while a and (b or c) do
    a = a - 1
    repeat
      b = b - 1
      local inner = b * 2
      if inner > 10 then c = nil end
    until b <= 0 or not c
  end
  repeat a = a + 1 until a > 3
  do
    local scoped = a
    a = scoped + 1
  end
  local p, q, w = a, b
  p, q = q, p
  t = {}
  t[1], t.x, p = 1, 2, 3, 4
  t.y, t[2] = f()
  local m, n = f()
  local o
  return p == q, p ~= q, p < q, p > q, p <= q, p >= q
end

function arithmetic(x, y)
  local v = -x + y * (x - y) / 2 ^ 3 ^ 2
  local w = (x ^ 2) ^ 3 .. "a" .. ("b" .. "c")
  local z = - -x - (-y) - (x - y)
  return v, w, z, not not x, x .. y .. 1
end

while nil do end
repeat until 1
if x then end
