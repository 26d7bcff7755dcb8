# The browser build's setup: where the libraries built for the web live, and the flags every
# object and the page's program need.
set(KV_WEB_PREFIX "$ENV{HOME}/.cache/kickvane-web/prefix" CACHE PATH "Libraries built for the web (scripts/web)")
if(NOT EXISTS ${KV_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "No web libraries in ${KV_WEB_PREFIX}: run scripts/web, which builds them first")
endif()
list(APPEND CMAKE_PREFIX_PATH ${KV_WEB_PREFIX})
list(APPEND CMAKE_FIND_ROOT_PATH ${KV_WEB_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${KV_WEB_PREFIX}/lib/pkgconfig:${KV_WEB_PREFIX}/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(OPENSSL_ROOT_DIR ${KV_WEB_PREFIX})
set(OPENSSL_USE_STATIC_LIBS ON)
# The browser has no threads for us (they need a cross-origin isolated page); exceptions are on
# at compile and link time, as the engine's failures travel as exceptions.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
# A routine handing control straight to the next one (symmetric transfer) compiles to a tail call:
# every browser the game runs in has WebAssembly tail calls.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

# The libraries under the names the native build's pkg-config gives them, so the engine's modules
# link the same way on both.
function(kv_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(_libs)
  foreach(_lib ${ARGN})
    list(APPEND _libs ${KV_WEB_PREFIX}/lib/${_lib})
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${_libs}"
                        INTERFACE_INCLUDE_DIRECTORIES "${KV_WEB_PREFIX}/include;${KV_WEB_PREFIX}/include/SDL2")
endfunction()
kv_web_library(PkgConfig::SDL2 libSDL2.a)
kv_web_library(PkgConfig::SDL2_TTF libSDL2_ttf.a libfreetype.a libz.a)
kv_web_library(PkgConfig::SDL2_IMAGE libSDL2_image.a libpng16.a libz.a)
kv_web_library(PkgConfig::SDL2_MIXER libSDL2_mixer.a)
kv_web_library(PkgConfig::BULLET libBulletDynamics.a libBulletCollision.a libLinearMath.a)
target_include_directories(PkgConfig::BULLET INTERFACE ${KV_WEB_PREFIX}/include/bullet)
