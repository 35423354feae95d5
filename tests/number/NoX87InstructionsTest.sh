#!/usr/bin/env bash
# The computation does its extended arithmetic in software: the core library's objects must hold
# no x87 instruction (in AT&T syntax every x87 mnemonic starts with "f": fld, fstp, fmul, frndint,
# fldcw, ...; no other x86-64 instruction that a compiler emits does).
# Arguments: the objdump to use and the static library.
set -euo pipefail
objdump=$1
library=$2

listing=$("$objdump" -d --no-show-raw-insn "$library") ||
    { echo "$objdump could not disassemble $library"; exit 1; }
# Instruction lines are "  address:<tab>mnemonic operands".
mnemonics=$(awk -F'\t' '/^ *[0-9a-f]+:\t/ { split($2, word, " "); print word[1] }' <<<"$listing")
count=$(wc -l <<<"$mnemonics")
if [ "$count" -lt 1000 ]; then
    echo "only $count instructions found in $library: the listing was not read right"
    exit 1
fi
x87=$(grep -n -E '^f' <<<"$mnemonics" || true)
if [ -n "$x87" ]; then
    echo "x87 instructions in $library:"
    # Show each with the function it is in.
    awk -F'\t' '/^[0-9a-f]+ <.*>:$/ { function_name = substr($0, 1, length($0) - 1) }
        /^ *[0-9a-f]+:\t/ { split($2, word, " "); if (word[1] ~ /^f/) print function_name ": " $2 }' \
        <<<"$listing" | head -n 40
    exit 1
fi
echo "$count instructions in $library, none of them x87"
