// The page around the game: the canvas scaled by whole numbers to fit the
// window, the game started where the browser can run it and a plain message
// where it cannot, and a count of the frames shown (the tests read it as
// window.tovakFrames).
'use strict';

const WIDTH = 640;
const HEIGHT = 480;
const canvas = document.getElementById('canvas');

function showProblem(text) {
  const problem = document.getElementById('problem');
  problem.textContent = text;
  problem.style.display = 'block';
  canvas.style.display = 'none';
}

function fitCanvas() {
  const room = window.innerHeight - document.getElementById('how').offsetHeight - 12;
  const scale = Math.max(1, Math.floor(Math.min(window.innerWidth / WIDTH, room / HEIGHT)));
  canvas.style.width = WIDTH * scale + 'px';
  canvas.style.height = HEIGHT * scale + 'px';
}

// Every frame reaches the canvas through one putImageData.
window.tovakFrames = { count: 0, first: null };
const putImageData = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function (...args) {
  if (this.canvas === canvas) {
    if (window.tovakFrames.first === null) window.tovakFrames.first = performance.now();
    window.tovakFrames.count++;
  }
  return putImageData.apply(this, args);
};

var Module = {
  canvas: canvas,
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  onAbort: (what) => showProblem('The game stopped: ' + what + '. Reload the page to start again.'),
};

if (typeof WebAssembly !== 'object') {
  showProblem('This browser cannot run Tovak: it lacks WebAssembly. ' +
              'A current Firefox, Chromium or Safari runs it.');
} else {
  fitCanvas();
  window.addEventListener('resize', fitCanvas);
  canvas.addEventListener('click', () => canvas.focus());
  canvas.focus();
  // The game itself, only where it can run.
  const game = document.createElement('script');
  game.src = 'tovak.js';
  document.body.appendChild(game);
}
