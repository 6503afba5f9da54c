# Writes the page's service worker (sw.js) into PAGE_DIR from TEMPLATE: it keeps every other
# file of the page, in a cache named after a hash of their contents, so a build that changes
# any of them gives a new worker, and players' browsers replace the files they kept.
# Usage: cmake -DPAGE_DIR=<page folder> -DTEMPLATE=<sw.js.in> -P web_offline.cmake
file(GLOB names RELATIVE ${PAGE_DIR} ${PAGE_DIR}/*)
list(REMOVE_ITEM names sw.js)
list(SORT names)
set(hashes "")
set(QD_PAGE_FILES "'./'")
foreach(name IN LISTS names)
  if(IS_DIRECTORY ${PAGE_DIR}/${name})
    continue()
  endif()
  file(SHA256 ${PAGE_DIR}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
  string(APPEND QD_PAGE_FILES ", '${name}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 QD_PAGE_VERSION)
configure_file(${TEMPLATE} ${PAGE_DIR}/sw.js @ONLY)
# Written or not, it is now newer than the files it was made from.
file(TOUCH ${PAGE_DIR}/sw.js)
