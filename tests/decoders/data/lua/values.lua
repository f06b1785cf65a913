-- numbers of every form and strings with escapes
a = 0
b = 255
c = 256
d = 65535
e = 65536
f = 1.5
g = 0.1
h = 1e10
i = 3.4028235e38
j = 1.17549435e-38
k = -7
l = -0.25
m = 123456.789
n = 16777217
s1 = ""
s2 = "quote \" and backslash \\ and 'single'"
s3 = 'single \'quoted\' "double"'
s4 = "tab\tnewline\nbell\7zero\0digit\0011\255\128high"
s5 = "x\r\n"
t = { -1, -2.5; [1.5] = "a", ["key with space"] = 2, ["end"] = 3, name = nil }
u = { { 1, 2 }, { x = { y = { z = {} } } }, {}, { "a"; b = 1 } }
