'use strict';
// Plays a recorded Formicor contest: the frames (described in
// src/replay_page/page_frames.h) are unpacked by the browser's own gzip,
// decoded once from the first to the last, with the field kept every
// kSnapshotEvery frames so that any frame is a few frames' work away.

const kFieldSize = 64;
const kCellPixels = 8;
const kFieldPixels = kFieldSize * kCellPixels;
const kSnapshotEvery = 50;
const kGone = 9;
const kOddHeading = 40;
const kFirstHeadingMark = 27;
const kLetterIntensity = 192;
const kFigures = ['count', 'energy', 'born', 'eggs_lost', 'starved', 'killed', 'fights_won',
                  'fights_lost'];
const kHeadings = ['north', 'east', 'south', 'west'];
const kMarkInset = 6;
const kMarkSnap = 3;
const kFightColor = [230, 140, 0];

const contest = JSON.parse(document.getElementById('contest').textContent);
const frameCount = contest.last - contest.first + 1;
const shown = contest.colonies;

function roundHalfEven(numerator, denominator) {
  const quotient = Math.floor(numerator / denominator);
  const twice = 2 * (numerator - quotient * denominator);
  if (twice > denominator || (twice === denominator && quotient % 2 === 1)) {
    return quotient + 1;
  }
  return quotient;
}

function scaleColor(rgb, intensity) {
  let [red, green, blue] = rgb;
  if (red === 0 && green === 0 && blue === 0) {
    // The window's random team colour: a fresh one at every draw.
    red = Math.floor(Math.random() * 255);
    green = Math.floor(Math.random() * 255);
    blue = Math.floor(Math.random() * 255);
  }
  return [roundHalfEven(red * intensity, 255), roundHalfEven(green * intensity, 255),
          roundHalfEven(blue * intensity, 255)];
}

// A colour's channels scaled, never a random one.
function scaleValue(rgb, intensity) {
  return rgb.map((c) => roundHalfEven(c * intensity, 255));
}

function inverse(rgb) {
  return [255 - rgb[0], 255 - rgb[1], 255 - rgb[2]];
}

async function unpack(text) {
  const letters = atob(text);
  const bytes = new Uint8Array(letters.length);
  for (let i = 0; i < letters.length; ++i) {
    bytes[i] = letters.charCodeAt(i);
  }
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

class FrameReader {
  constructor(bytes) {
    this.bytes = bytes;
    this.at = 0;
  }
  byte() {
    if (this.at >= this.bytes.length) {
      throw new Error('the frames end too early');
    }
    return this.bytes[this.at++];
  }
  varint() {
    let value = 0;
    let scale = 1;
    for (;;) {
      const b = this.byte();
      value += (b & 0x7f) * scale;
      if (b < 0x80) {
        return value;
      }
      scale *= 128;
    }
  }
  change() {
    const zigzag = this.varint();
    return zigzag % 2 === 0 ? zigzag / 2 : -(zigzag + 1) / 2;
  }
}

// The field between two frames: ground codes, scents, the tracked ants
// (parallel arrays) and the eggs drawn.
class Field {
  constructor() {
    this.ground = new Uint16Array(kFieldSize * kFieldSize);
    this.scents = new Uint8Array(kFieldSize * kFieldSize);
    this.antCells = [];
    this.antTeams = [];
    this.antHeadings = [];
    this.antIds = [];
    this.nextId = 1;
    this.eggCells = [];
    this.eggCodes = [];
    this.offset = 0;
    this.index = -1;
  }
  copy() {
    const field = new Field();
    field.ground.set(this.ground);
    field.scents.set(this.scents);
    field.antCells = this.antCells.slice();
    field.antTeams = this.antTeams.slice();
    field.antHeadings = this.antHeadings.slice();
    field.antIds = this.antIds.slice();
    field.nextId = this.nextId;
    field.eggCells = this.eggCells.slice();
    field.eggCodes = this.eggCodes.slice();
    field.offset = this.offset;
    field.index = this.index;
    return field;
  }
}

function movedCell(cell, move) {
  const x = Math.floor(cell / kFieldSize) + (move % 3) - 1;
  const y = (cell % kFieldSize) + Math.floor(move / 3) - 1;
  return ((x + kFieldSize) % kFieldSize) * kFieldSize + ((y + kFieldSize) % kFieldSize);
}

// The scoreboard's figures: figures[(index * shown.length + colony) * 8 + k].
const figures = new Int32Array(frameCount * shown.length * kFigures.length);
const food = new Int32Array(frameCount);

function readCells(reader, apply) {
  const count = reader.varint();
  let cell = -1;
  for (let i = 0; i < count; ++i) {
    cell += reader.varint();
    apply(cell);
  }
}

// Reads the next frame into field.
function advance(frames, field) {
  const reader = new FrameReader(frames);
  reader.at = field.offset;
  const index = field.index + 1;
  food[index] = reader.varint();
  for (let colony = 0; colony < shown.length; ++colony) {
    const at = (index * shown.length + colony) * kFigures.length;
    for (let k = 0; k < kFigures.length; ++k) {
      const before = index > 0 ? figures[at - shown.length * kFigures.length + k] : 0;
      figures[at + k] = (before + reader.change()) | 0;
    }
  }
  readCells(reader, (cell) => { field.ground[cell] = reader.varint(); });
  readCells(reader, (cell) => { field.scents[cell] = reader.byte(); });
  const cells = [];
  const teams = [];
  const headings = [];
  const ids = [];
  for (let i = 0; i < field.antCells.length; ++i) {
    const code = reader.byte();
    let move = code >> 2;
    let heading = code & 3;
    if (code >= kOddHeading) {
      move = code - kOddHeading;
      heading = reader.byte();
    }
    if (move !== kGone) {
      cells.push(movedCell(field.antCells[i], move));
      teams.push(field.antTeams[i]);
      headings.push(heading);
      ids.push(field.antIds[i]);
    }
  }
  const arrivals = reader.varint();
  for (let i = 0; i < arrivals; ++i) {
    cells.push(reader.varint());
    teams.push(reader.byte());
    headings.push(reader.byte());
    ids.push(field.nextId++);
  }
  field.antCells = cells;
  field.antTeams = teams;
  field.antHeadings = headings;
  field.antIds = ids;
  const eggs = reader.varint();
  field.eggCells = [];
  field.eggCodes = [];
  for (let i = 0; i < eggs; ++i) {
    field.eggCells.push(reader.varint());
    field.eggCodes.push(reader.byte());
  }
  field.offset = reader.at;
  field.index = index;
}

// Paints fields into pixels (RGBA) as the window paints its picture: ants
// with their heading marks, else the first egg, else the ground, then the
// scent letters; colonies other than the highlighted one dimmed. It keeps
// what each cell shows, and paints again only the cells that changed.
class FieldPainter {
  constructor(pixels) {
    this.words = new Uint32Array(pixels.data.buffer);
    // Each cell's colour as painted, and its mark: 0 none, 256 + code for a
    // scent letter, 512 + code for an ant's heading mark. A colour of 0 (no
    // alpha) is never painted, so every cell is painted the first time.
    this.colors = new Uint32Array(kFieldSize * kFieldSize);
    this.marks = new Int32Array(kFieldSize * kFieldSize);
  }

  paint(field, highlighted) {
    const cellColors = new Array(kFieldSize * kFieldSize);
    const antOn = new Int32Array(kFieldSize * kFieldSize).fill(-1);
    const dim = (team, rgb) =>
        highlighted === null || highlighted === team ? rgb : rgb.map((c) => Math.round(c * 0.3));
    for (let i = 0; i < field.antCells.length; ++i) {
      const team = field.antTeams[i];
      cellColors[field.antCells[i]] = dim(team, scaleColor(contest.teamColors[team], 255));
      antOn[field.antCells[i]] = i;
    }
    for (let i = 0; i < field.eggCells.length; ++i) {
      const team = field.eggCodes[i] >> 4;
      const ripeness = roundHalfEven((field.eggCodes[i] & 15) * 255, contest.eggCountdown);
      const intensity = Math.min(255, Math.max(0, 255 - ripeness));
      cellColors[field.eggCells[i]] = dim(team, scaleColor(contest.teamColors[team], intensity));
    }
    for (let cell = 0; cell < cellColors.length; ++cell) {
      let color = 0;
      let mark = 0;
      if (cellColors[cell] === undefined) {
        const code = field.ground[cell];
        color = code < groundColors.length ? groundColors[code] : groundColor(code);
      } else {
        color = packed(cellColors[cell]);
      }
      if (antOn[cell] >= 0) {
        mark = 512 + ((kFirstHeadingMark + field.antHeadings[antOn[cell]]) & 0xff);
      } else if (field.scents[cell] > contest.noScent) {
        mark = 256 + field.scents[cell];
      }
      if (color !== this.colors[cell] || mark !== this.marks[cell]) {
        this.colors[cell] = color;
        this.marks[cell] = mark;
        this.paintCell(cell, color, mark);
      }
    }
  }

  paintCell(cell, color, mark) {
    const words = this.words;
    const left = Math.floor(cell / kFieldSize) * kCellPixels;
    const top = (cell % kFieldSize) * kCellPixels;
    for (let row = 0; row < kCellPixels; ++row) {
      const at = (top + row) * kFieldPixels + left;
      words.fill(color, at, at + kCellPixels);
    }
    const glyph = mark & 0x9f;
    if (mark === 0 || glyph < 1 || glyph > contest.glyphs.length) {
      return;
    }
    const rgb = [color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff];
    const ink = packed(mark >= 512 ? inverse(rgb) : scaleValue(inverse(rgb), kLetterIntensity));
    const rows = contest.glyphs[glyph - 1];
    for (let row = 0; row < kCellPixels; ++row) {
      for (let column = 0; column < kCellPixels; ++column) {
        if (rows[row] & (0x80 >> column)) {
          words[(top + row) * kFieldPixels + left + column] = ink;
        }
      }
    }
  }
}

// A colour as the pixel word of an RGBA picture on a little-endian machine.
function packed(rgb) {
  return (0xff000000 | (rgb[2] << 16) | (rgb[1] << 8) | rgb[0]) >>> 0;
}

// The ground's colour for a ground code: the amount of food or, above
// maxGround, of weed. The codes of amounts up to maxGround are looked up.
function groundColor(code) {
  const weed = code > contest.maxGround;
  const amount = weed ? code - contest.maxGround - 1 : code;
  const intensity = roundHalfEven(amount * 255, contest.maxGround);
  return packed(scaleColor(weed ? [210, 210, 210] : [0, 255, 0], intensity));
}
const groundColors = Uint32Array.from({length: 2 * contest.maxGround + 2},
                                      (_, code) => groundColor(code));

function showFailure(error) {
  const failure = document.getElementById('failure');
  failure.textContent = 'This page could not play its contest: ' + error.message;
  failure.hidden = false;
}

async function play() {
  const frames = await unpack(document.getElementById('frames').textContent.trim());
  const snapshots = [];
  const walker = new Field();
  for (let index = 0; index < frameCount; ++index) {
    advance(frames, walker);
    if (index % kSnapshotEvery === 0) {
      snapshots.push(walker.copy());
    }
  }
  if (walker.offset !== frames.length) {
    throw new Error('the frames do not end where the last frame does');
  }

  const fieldCanvas = document.getElementById('field');
  const view = fieldCanvas.getContext('2d');
  const picture = document.createElement('canvas');
  picture.width = kFieldPixels;
  picture.height = kFieldPixels;
  const pictureContext = picture.getContext('2d');
  const pixels = pictureContext.createImageData(kFieldPixels, kFieldPixels);
  const painter = new FieldPainter(pixels);
  const timeline = document.getElementById('timeline');
  const marks = document.getElementById('marks');
  const playButton = document.getElementById('play');
  const speed = document.getElementById('speed');
  const zoom = document.getElementById('zoom');
  const frameShown = document.getElementById('frame-shown');
  const foodShown = document.getElementById('food');
  const followed = document.getElementById('followed');
  const rows = Array.from(document.querySelectorAll('#scoreboard tbody tr'));
  timeline.min = contest.first;
  timeline.max = contest.last;

  let current = snapshots[0].copy();
  let highlighted = null;
  let followedId = null;
  let centre = [kFieldPixels / 2, kFieldPixels / 2];
  let playing = false;
  let lastTick = 0;
  let owed = 0;

  function seek(index) {
    index = Math.max(0, Math.min(frameCount - 1, index));
    if (index < current.index || index - current.index > kSnapshotEvery) {
      current = snapshots[Math.floor(index / kSnapshotEvery)].copy();
    }
    while (current.index < index) {
      advance(frames, current);
    }
    show();
  }

  function frameNumber() {
    return contest.first + current.index;
  }

  function followedAnt() {
    return followedId === null ? -1 : current.antIds.indexOf(followedId);
  }

  function drawView() {
    const scale = Number(zoom.value);
    const ant = followedAnt();
    if (ant >= 0) {
      const cell = current.antCells[ant];
      centre = [(Math.floor(cell / kFieldSize) + 0.5) * kCellPixels,
                ((cell % kFieldSize) + 0.5) * kCellPixels];
    }
    view.setTransform(1, 0, 0, 1, 0, 0);
    view.imageSmoothingEnabled = false;
    view.clearRect(0, 0, fieldCanvas.width, fieldCanvas.height);
    view.setTransform(scale, 0, 0, scale, fieldCanvas.width / 2 - centre[0] * scale,
                      fieldCanvas.height / 2 - centre[1] * scale);
    // The field's edges join: the picture is laid round itself, each copy
    // drawn only where it reaches the canvas.
    const reaches = (copy, origin, size) => {
      const from = size / 2 + (copy * kFieldPixels - origin) * scale;
      return from < size && from + kFieldPixels * scale > 0;
    };
    for (const dx of [-1, 0, 1]) {
      for (const dy of [-1, 0, 1]) {
        if (reaches(dx, centre[0], fieldCanvas.width) &&
            reaches(dy, centre[1], fieldCanvas.height)) {
          view.drawImage(picture, dx * kFieldPixels, dy * kFieldPixels);
        }
      }
    }
    if (ant >= 0) {
      const cell = current.antCells[ant];
      view.strokeStyle = '#fff';
      view.lineWidth = 2 / scale;
      view.strokeRect(Math.floor(cell / kFieldSize) * kCellPixels - 1,
                      (cell % kFieldSize) * kCellPixels - 1, kCellPixels + 2, kCellPixels + 2);
    }
  }

  function showFollowed() {
    if (followedId === null) {
      followed.textContent = '';
      return;
    }
    const ant = followedAnt();
    if (ant < 0) {
      followed.textContent = 'Ant ' + followedId + ' is not on the field at frame ' +
                             frameNumber() + '.';
      return;
    }
    const cell = current.antCells[ant];
    const team = current.antTeams[ant];
    const colony = shown.find((c) => c.team === team);
    const heading = current.antHeadings[ant];
    followed.textContent = 'Following ant ' + followedId + ' of ' +
                           (colony ? colony.name : 'team ' + team) + ' at [' +
                           Math.floor(cell / kFieldSize) + ',' + (cell % kFieldSize) +
                           '], heading ' + (kHeadings[heading] || heading) + '.';
  }

  // Each row's figure cells with the figure each shows; a cell's text is set
  // only when its figure changed, so that an unchanged board costs no layout.
  const scoreCells = rows.map((row) => Array.from(row.querySelectorAll('td[data-field]'),
                                                  (cell) => ({cell, figure: kFigures.indexOf(
                                                                        cell.dataset.field),
                                                              text: null})));

  function showScoreboard() {
    for (let colony = 0; colony < shown.length; ++colony) {
      const at = (current.index * shown.length + colony) * kFigures.length;
      for (const entry of scoreCells[colony]) {
        const text = String(figures[at + entry.figure]);
        if (text !== entry.text) {
          entry.cell.textContent = text;
          entry.text = text;
        }
      }
      rows[colony].classList.toggle('highlighted', highlighted === shown[colony].team);
      rows[colony].classList.toggle('dimmed',
                                    highlighted !== null && highlighted !== shown[colony].team);
    }
  }

  function show() {
    painter.paint(current, highlighted);
    pictureContext.putImageData(pixels, 0, 0);
    drawView();
    timeline.value = frameNumber();
    frameShown.textContent = 'Frame ' + frameNumber() + ' of ' + contest.last;
    foodShown.textContent = 'Food: ' + food[current.index];
    showScoreboard();
    showFollowed();
    document.body.dataset.frame = String(frameNumber());
  }

  function remember() {
    if (!playing) {
      history.replaceState(null, '', '#frame=' + frameNumber());
    }
  }

  function setPlaying(on) {
    playing = on && current.index < frameCount - 1;
    playButton.textContent = playing ? 'Pause' : 'Play';
    owed = 0;
    lastTick = performance.now();
    if (playing) {
      requestAnimationFrame(tick);
    } else {
      remember();
    }
  }

  function tick(now) {
    if (!playing) {
      return;
    }
    const period = Number(speed.value);
    owed += now - lastTick;
    lastTick = now;
    let steps = period === 0 ? 1 : Math.floor(owed / period);
    if (period > 0) {
      owed -= steps * period;
    }
    steps = Math.min(steps, frameCount - 1 - current.index);
    if (steps > 0) {
      seek(current.index + steps);
    }
    if (current.index >= frameCount - 1) {
      setPlaying(false);
      return;
    }
    requestAnimationFrame(tick);
  }

  function markX(frame) {
    const span = Math.max(1, marks.width - 2 * kMarkInset - 1);
    const frames = Math.max(1, contest.last - contest.first);
    return kMarkInset + Math.floor((frame - contest.first) * span / frames);
  }

  function drawMarks() {
    const context = marks.getContext('2d');
    context.clearRect(0, 0, marks.width, marks.height);
    const perColumn = new Array(marks.width).fill(0);
    for (const frame of contest.fights) {
      ++perColumn[Math.max(0, Math.min(marks.width - 1, markX(frame)))];
    }
    const most = Math.max(0, ...perColumn);
    for (let x = 0; x < marks.width && most > 0; ++x) {
      if (perColumn[x] > 0) {
        const alpha = (64 + Math.floor(191 * perColumn[x] / most)) / 255;
        context.fillStyle = 'rgba(' + kFightColor.join(',') + ',' + alpha + ')';
        context.fillRect(x, marks.height / 2, 1, marks.height / 2);
      }
    }
    for (const [frame, team] of contest.extinctions) {
      const x = markX(frame);
      context.fillStyle = '#000';
      context.fillRect(x - 2, 0, 5, marks.height);
      const color = contest.teamColors[team];
      context.fillStyle = color.every((c) => c === 0) ? '#888' : 'rgb(' + color.join(',') + ')';
      context.fillRect(x - 1, 0, 3, marks.height);
    }
  }

  const markedFrames = Array.from(new Set(contest.fights.concat(
      contest.extinctions.map((mark) => mark[0])))).sort((a, b) => a - b);

  function markAt(x) {
    let nearest = -1;
    let distance = kMarkSnap + 1;
    for (const frame of contest.fights) {
      const away = Math.abs(markX(frame) - x);
      if (away < distance) {
        nearest = frame;
        distance = away;
      }
    }
    for (const [frame] of contest.extinctions) {
      const away = Math.abs(markX(frame) - x);
      if (away <= distance) {
        nearest = frame;
        distance = away;
      }
    }
    return nearest;
  }

  function canvasX(event, canvas) {
    const box = canvas.getBoundingClientRect();
    return (event.clientX - box.left) * canvas.width / box.width;
  }

  function colonyName(team) {
    const colony = shown.find((c) => c.team === team);
    return colony ? colony.name : 'team ' + team;
  }

  marks.addEventListener('mousemove', (event) => {
    const frame = markAt(canvasX(event, marks));
    if (frame < 0) {
      marks.title = '';
      return;
    }
    const said = contest.extinctions.filter((mark) => mark[0] === frame)
                     .map((mark) => colonyName(mark[1]) + ' died out');
    if (contest.fights.includes(frame)) {
      said.push('fights');
    }
    marks.title = 'Frame ' + frame + ': ' + said.join(', ');
  });
  marks.addEventListener('click', (event) => {
    const x = canvasX(event, marks);
    let frame = markAt(x);
    if (frame < 0) {
      const span = Math.max(1, marks.width - 2 * kMarkInset - 1);
      const offset = Math.max(0, Math.min(span, x - kMarkInset));
      frame = contest.first + Math.round(offset * (contest.last - contest.first) / span);
    }
    seek(frame - contest.first);
    remember();
  });

  function stepToMark(forward) {
    const frame = frameNumber();
    const next = forward ? markedFrames.find((f) => f > frame)
                         : markedFrames.slice().reverse().find((f) => f < frame);
    if (next !== undefined) {
      seek(next - contest.first);
      remember();
    }
  }

  timeline.addEventListener('input', () => {
    seek(Number(timeline.value) - contest.first);
  });
  timeline.addEventListener('change', remember);
  playButton.addEventListener('click', () => {
    if (!playing && current.index >= frameCount - 1) {
      seek(0);
    }
    setPlaying(!playing);
  });
  document.getElementById('back').addEventListener('click', () => {
    setPlaying(false);
    seek(current.index - 1);
    remember();
  });
  document.getElementById('forward').addEventListener('click', () => {
    setPlaying(false);
    seek(current.index + 1);
    remember();
  });
  speed.addEventListener('change', () => { owed = 0; });
  zoom.addEventListener('input', drawView);
  fieldCanvas.addEventListener('wheel', (event) => {
    event.preventDefault();
    zoom.value = String(Number(zoom.value) + (event.deltaY < 0 ? 1 : -1));
    drawView();
  }, {passive: false});

  // A drag pans the field; a click without one follows the ant under it.
  let dragFrom = null;
  let dragged = false;
  fieldCanvas.addEventListener('mousedown', (event) => {
    dragFrom = [event.clientX, event.clientY];
    dragged = false;
  });
  window.addEventListener('mousemove', (event) => {
    if (dragFrom === null) {
      return;
    }
    const dx = event.clientX - dragFrom[0];
    const dy = event.clientY - dragFrom[1];
    if (!dragged && Math.abs(dx) + Math.abs(dy) < 4) {
      return;
    }
    dragged = true;
    followedId = null;
    const scale = Number(zoom.value) * fieldCanvas.getBoundingClientRect().width / fieldCanvas.width;
    centre = [centre[0] - dx / scale, centre[1] - dy / scale];
    dragFrom = [event.clientX, event.clientY];
    drawView();
    showFollowed();
  });
  window.addEventListener('mouseup', () => { dragFrom = null; });
  fieldCanvas.addEventListener('click', (event) => {
    if (dragged) {
      return;
    }
    const box = fieldCanvas.getBoundingClientRect();
    const scale = Number(zoom.value);
    const px = ((event.clientX - box.left) * fieldCanvas.width / box.width - fieldCanvas.width / 2) /
                   scale + centre[0];
    const py = ((event.clientY - box.top) * fieldCanvas.height / box.height -
                fieldCanvas.height / 2) / scale + centre[1];
    const wrap = (v) => ((Math.floor(v / kCellPixels) % kFieldSize) + kFieldSize) % kFieldSize;
    const cell = wrap(px) * kFieldSize + wrap(py);
    const ant = current.antCells.indexOf(cell);
    followedId = ant >= 0 ? current.antIds[ant] : null;
    drawView();
    showFollowed();
  });
  rows.forEach((row, colony) => {
    row.addEventListener('click', () => {
      highlighted = highlighted === shown[colony].team ? null : shown[colony].team;
      show();
    });
  });
  document.addEventListener('keydown', (event) => {
    if (event.target instanceof HTMLInputElement || event.target instanceof HTMLSelectElement) {
      if (event.key !== ' ') {
        return;
      }
    }
    const keys = {
      ' ': () => setPlaying(!playing),
      'ArrowRight': () => { setPlaying(false); seek(current.index + 1); remember(); },
      'ArrowLeft': () => { setPlaying(false); seek(current.index - 1); remember(); },
      'Home': () => { seek(0); remember(); },
      'End': () => { seek(frameCount - 1); remember(); },
      'n': () => stepToMark(true),
      'p': () => stepToMark(false),
      '+': () => { zoom.value = String(Number(zoom.value) + 1); drawView(); },
      '-': () => { zoom.value = String(Number(zoom.value) - 1); drawView(); },
    };
    const action = keys[event.key.length === 1 ? event.key.toLowerCase() : event.key];
    if (action) {
      event.preventDefault();
      action();
    }
  });

  function frameInAddress() {
    const found = /^#frame=(\d+)$/.exec(location.hash);
    return found ? Number(found[1]) : contest.first;
  }
  window.addEventListener('hashchange', () => {
    seek(frameInAddress() - contest.first);
    setPlaying(false);
  });

  drawMarks();
  seek(frameInAddress() - contest.first);
  document.body.dataset.ready = 'true';
}

play().catch(showFailure);
