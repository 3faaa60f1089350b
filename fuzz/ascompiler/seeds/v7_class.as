class A extends B { private var x:Number = 1; function m(p:String):Void { try { throw new Error("e"); } catch (e) { trace(e); } finally { x++; } } }
