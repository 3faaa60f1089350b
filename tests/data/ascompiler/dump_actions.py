"""Prints the actions of every DoAction tag of an SWF, one per line, as the
independent parser yaswfp reads them (it refuses a wrong action length)."""
import struct
import sys

from yaswfp import swfparser


def describe(action):
    name = action.name[len("Action"):] if action.name.startswith("Action") else action.name
    if type(action).__name__ == "UnknownAction":  # read by length only
        if name == "Jump":
            return "Jump %d" % struct.unpack("<h", action.raw_payload)[0]
        return "%s %s" % (name, action.raw_payload.hex())
    if name == "Push":
        for attr in ("String", "Float", "Null", "RegisterNumber", "Boolean", "Double",
                     "Integer", "Constant8", "Constant16"):
            if hasattr(action, attr):
                return "Push %s=%s" % (attr, getattr(action, attr))
    if name == "ConstantPool":
        return "ConstantPool " + ",".join(action.ConstantPool)
    if name in ("If", "Jump"):
        return "%s %d" % (name, action.BranchOffset)
    if name == "DefineFunction":
        params = [getattr(action, "param%d" % i) for i in range(1, action.NumParams + 1)]
        return "DefineFunction %s(%s) %d" % (action.FunctionName, ",".join(params), action.CodeSize)
    if name == "DefineFunction2":
        params = ["%s@%d" % (p.ParamName, p.Register) for p in action.Parameters]
        flags = [f for f in ("PreloadParentFlag", "PreloadRootFlag", "SupressSuperFlag",
                             "PreloadSuperFlag", "SupressArgumentsFlag", "PreloadArgumentsFlag",
                             "SupressThisFlag", "PreloadThisFlag", "PreloadGlobalFlag")
                 if getattr(action, f)]
        return "DefineFunction2 %s(%s) regs=%d %s %d" % (
            action.FunctionName, ",".join(params), action.RegisterCount, "|".join(flags),
            action.CodeSize)
    if name == "GetURL":
        return "GetURL %s %s" % (action.UrlString, action.TargetString)
    return name


def main():
    parser = swfparser.parsefile(sys.argv[1])
    for tag in parser.tags:
        if tag.name == "DoAction":
            for action in tag.Actions:
                print(describe(action))


main()
