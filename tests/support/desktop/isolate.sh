#!/bin/sh
# isolate.sh SETTINGS_FOLDER LOCK_FOLDER SCRATCH_FOLDER COMMAND [ARGUMENT...]
# Run inside `unshare --mount`: mounts the two folders over the all-users settings folder
# (/var/Quorvale) and JUCE's lock folder (/var/tmp) in this private mount namespace only, then
# runs the command. /var is overlaid with a scratch layer first, so the mount point for the
# settings exists without being made on the machine itself. The scratch layer is a tmpfs mounted
# on the empty SCRATCH_FOLDER, which the caller owns and removes: nothing is left behind.
set -eu
settings="$1"
lock="$2"
scratch="$3"
shift 3

mount --make-rprivate /
mount -t tmpfs nerrow-scratch "$scratch"
mkdir "$scratch/upper" "$scratch/work"
mount -t overlay nerrow-var -o "lowerdir=/var,upperdir=$scratch/upper,workdir=$scratch/work" /var
mkdir -p /var/Quorvale /var/tmp
mount --bind "$settings" /var/Quorvale
mount --bind "$lock" /var/tmp
exec "$@"
