-- locals of multiple assignments, and names that made-up ones must not take
function sum(a, b, c, d, e, t)
  local total, k, v = 0, nil, nil
  k, v = next(t.items, nil)
  while k do
    total = total + v
    k, v = next(t.items, k)
  end
  return total
end

function swap(x, y)
  local p, q, r = x, y
  p, q, r = q, p, p
  if p then
    local s, u = f()
    s, u, p = u, s
    t.s, s = s, t
  end
  return p, q, r
end

-- globals and upvalues that look like made-up names
function outer(a, b)
  local c = a + b
  local fn = function (x)
    local y = x + %c
    return %a, y, %b, arg1, local1
  end
  local1 = fn
  return fn
end

function inventory(item, how)
  if arg1 == "outside" then
    local k, v = next(item, nil)
    k, v = v, k
    return k
  end
  return how, arg2
end

local first, second = 1, 2
first, second = second, first
