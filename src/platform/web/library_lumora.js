// Our own versions of emscripten's library functions, linked over theirs.
mergeInto(LibraryManager.library, {
  // SDL sizes the canvas in device pixels from this ratio. A phone at 3
  // fills more than twice the pixels of 2 for a picture nobody can tell
  // apart at arm's length: the canvas stops at 2 (the CSS size is kept).
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == "number" && devicePixelRatio) || 1.0;
    return Math.min(2.0, ratio);
  },
});
