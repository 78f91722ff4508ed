#!/usr/bin/env bash
# The key caps of the on-screen keyboard for the end-to-end tests: where
# each cap is and which colour it shows. Source after lib.sh.

# Key caps: key index, left, top, width, height in twips of the keyboard
# panel.
CAPS="
192 60 2040 435 375
49 540 2040 435 375
50 1020 2040 435 375
51 1500 2040 435 375
52 1980 2040 435 375
53 2460 2040 435 375
54 2940 2040 435 375
55 3420 2040 435 375
56 3900 2040 435 375
57 4380 2040 435 375
48 4860 2040 435 375
189 5340 2040 435 375
187 5820 2040 435 375
220 6300 2040 435 375
8 6780 2040 435 375
0 60 2520 675 375
81 780 2520 435 375
87 1260 2520 435 375
69 1740 2520 435 375
82 2220 2520 435 375
84 2700 2520 435 375
89 3180 2520 435 375
85 3660 2520 435 375
73 4140 2520 435 375
79 4620 2520 435 375
80 5100 2520 435 375
219 5580 2520 435 375
221 6060 2520 435 375
20 60 3000 795 375
65 900 3000 435 375
83 1380 3000 435 375
68 1860 3000 435 375
70 2340 3000 435 375
71 2820 3000 435 375
72 3300 3000 435 375
74 3780 3000 435 375
75 4260 3000 435 375
76 4740 3000 435 375
186 5220 3000 435 375
222 5700 3000 435 375
13 6195 3015 985 330
16 60 3480 1035 375
90 1140 3480 435 375
88 1620 3480 435 375
67 2100 3480 435 375
86 2580 3480 435 375
66 3060 3480 435 375
78 3540 3480 435 375
77 4020 3480 435 375
188 4500 3480 435 375
190 4980 3480 435 375
191 5460 3480 435 375
26 5940 3480 1275 375
17 60 3960 675 375
91 780 3960 435 375
18 1260 3960 675 375
32 1980 3960 3195 375
28 5220 3960 435 375
92 5700 3960 435 375
93 6180 3960 435 375
27 6660 3960 555 375
"
[ "$(echo "$CAPS" | grep -c .)" = 61 ] || fail "the key table here does not list 61 caps"

# One probe per cap, near its bottom-right corner inside the border, where
# no legend is drawn: "index x y" in client pixels. Picture1 lies at
# 3720,1200, its client area 30 twips (its 2-pixel border) further in, and
# the panel at 60,-60 inside that.
PROBES="$(echo "$CAPS" | awk 'NF == 5 {
    x = int((3720 + 30 + 60 + $2 + $4 - 40) / 15)
    y = int((1200 + 30 - 60 + $3 + $5 - 40) / 15)
    print $1, x, y }')"

# "index r,g,b" for every probe, from one screenshot, in one pass.
probe_colours()
{
    local shot="$1" format="" index x y
    read -r ox oy < <(e2e_origin)
    while read -r index x y; do
        format+="$index %[fx:int(255*p{$((ox + x)),$((oy + y))}.r)],%[fx:int(255*p{$((ox + x)),$((oy + y))}.g)],%[fx:int(255*p{$((ox + x)),$((oy + y))}.b)]\n"
    done <<<"$PROBES"
    convert "$shot" -format "$format" info:
}

# The key index of the cap shown in the highlight colour in a screenshot,
# or nothing.
lit_key()
{
    probe_colours "$1" | awk '$2 == "128,255,128" { print $1; exit }'
}

# The xdotool name of a letter or digit key index.
key_name()
{
    if [ "$1" -ge 65 ] && [ "$1" -le 90 ]; then
        printf "\\$(printf '%03o' $(( $1 + 32 )))"
    else
        printf '%d' $(( $1 - 48 ))
    fi
}
