trace("+ZeVnLIqe +/3b/gP92/4U +MMYwrTC5MMg");
// +MLMw4TDzMMg
var a = 1;