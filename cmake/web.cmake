# The browser page: the game built as quillamar-dervosk.js and .wasm beside index.html and
# its icon, in one folder (page/ in the build folder) that any static web host can serve.
set(page_dir ${PROJECT_BINARY_DIR}/page)
set(web_src ${PROJECT_SOURCE_DIR}/platform/web)

if(TARGET quillamar-dervosk)
  set_target_properties(quillamar-dervosk PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY
                                                     ${page_dir})
  target_link_options(quillamar-dervosk PRIVATE -sENVIRONMENT=web)
endif()

configure_file(${web_src}/index.html.in ${page_dir}/index.html @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/assets/icons/64.png ${page_dir}/icon.png COPYONLY)
