# Sourced by the scripts that build from a clone of the checkout of their own.

# clone_checkout DIR: clones the checked-out commit of the current folder's checkout into the new
# folder DIR, with its uncommitted changes to tracked files, detached. Each step checks the one
# before, as callers may run it where a failure does not stop the script.
clone_checkout() {
    local dir=$1 top=$PWD
    git -c init.defaultBranch=clone init -q "$dir" &&
        git -C "$dir" fetch -q "$top" HEAD &&
        git -C "$dir" checkout -q --detach FETCH_HEAD &&
        git diff --binary HEAD | git -C "$dir" apply --allow-empty
}
