// The log, DEBUG.TXT, lives in the page's memory: each line written to it is
// also shown in the browser's console, decoded from its Shift-JIS bytes.
// Line ends split the bytes safely, since 0x0A is never half of a Shift-JIS
// character.
Module['preRun'] = (Module['preRun'] || []).concat(function () {
  var decoder = new TextDecoder('shift_jis');
  var pending = [];
  var write = FS.write;
  FS.write = function (stream, buffer, offset, length) {
    var written = write.apply(this, arguments);
    if (stream.path === '/DEBUG.TXT') {
      for (var i = offset; i < offset + length; ++i) {
        if (buffer[i] !== 0x0A) {
          pending.push(buffer[i]);
          continue;
        }
        console.log('DEBUG.TXT: ' + decoder.decode(new Uint8Array(pending)));
        pending = [];
      }
    }
    return written;
  };
});
