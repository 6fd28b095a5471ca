# SPDX-License-Identifier: MIT
# Reads `tonecode decode` output and prints its sounds, "NAME START_MS END_MS", with the pieces of
# a clip broken by a short dropout joined: on a loaded machine a stream runs dry for a few ms now
# and then, which splits a clip in two (or leaves a short click of no clip's tone, dropped here as
# is_phrase drops it). Two pieces of the same clip count as one when the hole between them is
# under `gap` ms and together they span no more than one clip (`clip` ms) and the hole: a clip
# said twice spans two clip lengths and stays two.
#   awk -v clip=120 -v gap=40 -f join_dropouts.awk
$1 == "gap" || $1 == "gaps" || NF != 3 {next}
$1 == "?" && $3 - $2 < 25 {next}
n && $1 != "?" && $1 == name[n] && $2 - e[n] < gap && $3 - s[n] <= clip + gap {e[n] = $3; next}
{name[++n] = $1; s[n] = $2; e[n] = $3}
END {for (i = 1; i <= n; i++) print name[i], s[i], e[i]}
