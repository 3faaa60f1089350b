function f(a, b) { var c = a + b; return c * 2; }
var o = {x: 1, y: [1, 2, "s"]};
for (var k in o) { trace(k); }
