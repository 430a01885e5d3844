# SPDX-License-Identifier: Apache-2.0
# Sums, from one callgrind dump (written with --dump-instr=no), the
# instructions executed in one object's own code: the cost lines of its
# functions, without the inclusive cost of the calls they make.
#
#   awk -v object=irisfan.so -v 'file=binding.h$' -f callgrind_self_cost.awk DUMP
#
# Prints two numbers: the object's own instructions, and those of them whose
# debug line information places them in a source file matching the regular
# expression `file`.

# A name may be given once in full, "(id) name", and later as "(id)" alone.
function resolve(kind, text,    id, name) {
    if (match(text, /^\([0-9]+\)/)) {
        id = substr(text, 2, RLENGTH - 2)
        name = substr(text, RLENGTH + 1)
        sub(/^ /, "", name)
        if (name != "") {
            names[kind, id] = name
        }
        return names[kind, id]
    }
    return text
}

function ends_with(text, tail) {
    return tail != "" && length(text) >= length(tail) &&
           substr(text, length(text) - length(tail) + 1) == tail
}

BEGIN {
    in_object = 0
    skip_call_cost = 0
    own = 0
    in_file = 0
    current_file = ""
    function_file = ""
}

/^ob=/ {
    name = resolve("ob", substr($0, 4))
    in_object = ends_with(name, "/" object) || name == object
    next
}
/^fl=/ { function_file = resolve("fl", substr($0, 4)); current_file = function_file; next }
/^f[ie]=/ { current_file = resolve("fl", substr($0, 4)); next }
/^fn=/ { current_file = function_file; next }
/^cfi=|^cfl=/ { resolve("fl", substr($0, 5)); next }
/^cob=/ { resolve("ob", substr($0, 5)); next }
/^calls=/ { skip_call_cost = 1; next }
/^[0-9+*-]/ {
    if (skip_call_cost) {
        skip_call_cost = 0
        next
    }
    if (in_object) {
        own += $2
        per_file[current_file] += $2
        if (current_file ~ file) {
            in_file += $2
        }
    }
    next
}

END {
    printf "%d %d\n", own, in_file
    # With -v breakdown=1, each source file's share goes to standard error.
    if (breakdown) {
        for (f in per_file) {
            printf "  %12d  %s\n", per_file[f], f > "/dev/stderr"
        }
    }
}
