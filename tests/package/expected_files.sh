# Sourced by the package tests: the files an install holds, relative to its prefix.
# Usage: qd_expected_files <app id> <bin folder> <man page name>
qd_expected_files() {
  local id=$1 bindir=$2 man=$3 size
  {
    echo "$bindir/quillamar-dervosk"
    echo "share/applications/$id.desktop"
    echo "share/metainfo/$id.metainfo.xml"
    echo "share/man/man6/$man"
    echo "share/doc/quillamar-dervosk/copyright"
    for size in 16 32 48 64 128 256; do
      echo "share/icons/hicolor/${size}x${size}/apps/$id.png"
    done
  } | sort
}
