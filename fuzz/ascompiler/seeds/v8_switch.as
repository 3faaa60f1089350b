switch (a) { case 1: b = 2; break; default: b = 3; }
do { i--; } while (i > 0 && !done);
with (_root) { gotoAndPlay("label"); }
onClipEvent (load) { this._x = 10; }
