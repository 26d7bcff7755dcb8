// Browser functions the libraries call that the toolchain leaves out unless something asks for
// them: SDL's sound resumes its audio context and calls back into the mixer through these.
mergeInto(LibraryManager.library, {
  kv_keep_page_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  kv_keep_page_helpers: function () {},
});
