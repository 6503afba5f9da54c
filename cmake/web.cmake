# The browser page: the game built as quillamar-dervosk.js and .wasm beside index.html and
# its icon, in one folder (page/ in the build folder) that any static web host can serve.
set(page_dir ${PROJECT_BINARY_DIR}/page)
set(web_src ${PROJECT_SOURCE_DIR}/platform/web)

set_target_properties(quillamar-dervosk PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY
                                                   ${page_dir})
# The per-frame loops of the picture (platform/pixels.cpp, enlarge.cpp) never wait, so
# ASYNCIFY need not make them able to pause: its bookkeeping made the picture's conversion
# several times slower in the page. Only the game holds both of the listed functions; a
# program without them would be warned of patterns that match nothing.
# A page's test may ask for the step trace (step_trace.js).
target_link_options(quillamar-dervosk PRIVATE -sENVIRONMENT=web
                    "-sASYNCIFY_REMOVE=@${web_src}/asyncify_remove.txt"
                    "SHELL:--pre-js ${web_src}/step_trace.js")
set_property(TARGET quillamar-dervosk APPEND PROPERTY LINK_DEPENDS
                                                      ${web_src}/asyncify_remove.txt
                                                      ${web_src}/step_trace.js)
# The touch screen's on-screen controls: the page's part (touch.js) and the function it
# calls, linked into the game itself so that nothing else needs to refer to it.
target_sources(quillamar-dervosk PRIVATE ${PROJECT_SOURCE_DIR}/platform/sdl/web/touch_controls.cpp)
target_link_options(quillamar-dervosk PRIVATE "SHELL:--pre-js ${web_src}/touch.js")
set_property(TARGET quillamar-dervosk APPEND PROPERTY LINK_DEPENDS ${web_src}/touch.js)
# Sharing the best ride as a link and taking a rival from a link or a dropped file: the
# functions the page (share.js) calls.
target_sources(quillamar-dervosk PRIVATE ${PROJECT_SOURCE_DIR}/platform/sdl/web/ghost_share.cpp)
target_link_libraries(quillamar-dervosk PRIVATE qd_web_share)

configure_file(${web_src}/index.html.in ${page_dir}/index.html @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/assets/icons/64.png ${page_dir}/icon.png COPYONLY)

# Installable and playable offline: the manifest with its icons, and a service worker that
# keeps the page's files in a cache named after them (cmake/web_offline.cmake), made after the
# game is linked.
configure_file(${web_src}/page.js ${page_dir}/page.js COPYONLY)
configure_file(${web_src}/share.js ${page_dir}/share.js COPYONLY)
configure_file(${web_src}/manifest.webmanifest ${page_dir}/manifest.webmanifest COPYONLY)
foreach(size 192 512)
  configure_file(${PROJECT_SOURCE_DIR}/assets/icons/${size}.png ${page_dir}/icon-${size}.png
                 COPYONLY)
endforeach()
add_custom_command(
  OUTPUT ${page_dir}/sw.js
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${page_dir} -DTEMPLATE=${web_src}/sw.js.in -P
          ${CMAKE_CURRENT_LIST_DIR}/web_offline.cmake
  DEPENDS quillamar-dervosk ${web_src}/sw.js.in ${CMAKE_CURRENT_LIST_DIR}/web_offline.cmake
          ${page_dir}/index.html ${page_dir}/page.js ${page_dir}/share.js
          ${page_dir}/manifest.webmanifest
  COMMENT "The page's service worker, named after the page's files")
add_custom_target(qd_page_offline ALL DEPENDS ${page_dir}/sw.js)
