-- upvalues, methods, varargs and functions inside functions
Counter = { step = 1 }

function Counter:make(start, ...)
  local total, limit = start, arg.n
  local add = function (x) return x + %start end
  local both = function (a, b) return %add(a) * %limit + b, %self.step end
  local i = 1
  while i <= arg.n do
    total = total + add(arg[i])
    i = i + 1
  end
  return both, total
end

function Counter.plain(a, b, c)
  return a, b, c
end

function report(...)
  local n = arg.n
  if n == 0 then return end
  return call(print, arg)
end

local f, g = Counter:make(1, 2, 3)
x, y, z = Counter.plain(f(1, 2))
report(x, y, z, g)
obj = { inner = { deeper = { value = 3 } } }
obj.inner.deeper:method("a", obj.inner["deeper"].value)
