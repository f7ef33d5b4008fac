// The page of velmoran-web: a search, the parishes around the one chosen
// (table and map), the distance to a second one, the Chapman codes and the
// places of a family tree, all from the server's API. The state is the
// address's query, so that links, reloads and the back button work. Names
// go into the page as text only.
'use strict';

const $ = (id) => document.getElementById(id);

function query(params) {
  const search = new URLSearchParams();
  for (const [key, value] of Object.entries(params)) {
    if (value !== undefined && value !== null && value !== '') {
      search.set(key, String(value));
    }
  }
  return search.toString();
}

// Each form has its message beside it; `where` is the form's name, or
// 'page' for what belongs to none.
const MESSAGES = {
  search: 'search-message',
  near: 'near-message',
  second: 'second-message',
  chapman: 'chapman-message',
  tree: 'tree-message',
  page: 'message',
};

function showMessage(where, text) {
  $(MESSAGES[where] || MESSAGES.page).textContent = text || '';
}

function clearMessages() {
  for (const id of Object.values(MESSAGES)) {
    // The code list's and the tree's belong to no address.
    if (id !== MESSAGES.chapman && id !== MESSAGES.tree) $(id).textContent = '';
  }
}

// The error of a response that is not ok: the server's words when it gave
// them.
async function responseError(response) {
  let body = null;
  try {
    body = await response.json();
  } catch (e) {
    body = null;
  }
  return new Error(body && body.error ? body.error : 'the server answered ' + response.status);
}

async function getJson(path, params) {
  const response = await fetch(path + '?' + query(params));
  if (!response.ok) throw await responseError(response);
  try {
    return await response.json();
  } catch (e) {
    return null;
  }
}

function cell(row, text, label, className) {
  const td = document.createElement('td');
  td.textContent = text;
  td.dataset.label = label;
  if (className) td.className = className;
  row.appendChild(td);
  return td;
}

function countyText(parish) {
  return parish.county + ' (' + parish.county2 + ')';
}

function clear(element) {
  while (element.firstChild) element.removeChild(element.firstChild);
}

// The radius as the server reads it: the decimal grammar only, nothing
// around it, greater than 0 and at most the width of the grid. The message
// when it is not, as the server would give it; '' when it is.
const KM_TO_MILES = 0.6214;
const GRID_WIDTH_KM = 2000;

function radiusProblem(text, unit) {
  const quoted = "RADIUS '" + text + "'";
  const number = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(text) ? Number(text) : NaN;
  if (!(number > 0)) return quoted + ': not a distance greater than 0';
  const km = unit === 'miles' ? number / KM_TO_MILES : number;
  if (!(km <= GRID_WIDTH_KM)) {
    const most = Math.floor((unit === 'miles' ? GRID_WIDTH_KM * KM_TO_MILES : GRID_WIDTH_KM) * 10) / 10;
    return quoted + ': more than ' + String(most) + ' ' + unit + ', the width of the grid';
  }
  return '';
}

// The state of the page, read from and written to the address.
function readState() {
  const p = new URLSearchParams(location.search);
  return {
    find: p.get('find') || '',
    kind: p.get('kind') || 'exact',
    near: p.get('near') || '',
    at: p.get('at') || '',
    county: p.get('county') || '',
    pick: p.get('pick') || '',
    radius: p.get('radius') || '',
    unit: p.get('unit') || 'miles',
    sorted: p.get('sorted') || '0',
    to: p.get('to') || '',
    toCounty: p.get('to_county') || '',
    toPick: p.get('to_pick') || '',
  };
}

function stateQuery(state) {
  const around = state.near || state.at;
  return query({
    find: state.find,
    kind: state.find && state.kind !== 'exact' ? state.kind : '',
    near: state.near,
    at: state.near ? '' : state.at,
    county: state.find || state.near ? state.county : '',
    pick: state.near ? state.pick : '',
    radius: around ? state.radius : '',
    unit: around ? state.unit : '',
    sorted: around && state.sorted === '1' ? '1' : '',
    to: state.near ? state.to : '',
    to_county: state.near && state.to ? state.toCounty : '',
    to_pick: state.near && state.to ? state.toPick : '',
  });
}

// Shows `state` and puts it in the address; `origin` names the form that
// asked, whose message then says what went wrong.
function go(state, origin) {
  const search = stateQuery(state);
  history.pushState(null, '', search ? '/?' + search : '/');
  render(origin);
}

// The parish of the record `parish.record`, chosen by its county and its
// number among the parishes of its name there, which the address can hold.
async function choiceFor(parish) {
  const found = await getJson('/api/find', {name: parish.name, county: parish.county});
  const same = found.parishes || [];
  const index = same.findIndex((p) => p.record === parish.record);
  if (index < 0) {
    throw new Error(parish.name + ', ' + parish.county + ' is no longer in the gazetteer; search again');
  }
  return {county: parish.county, pick: same.length > 1 ? String(index + 1) : ''};
}

async function centreOn(parish, origin) {
  try {
    const choice = await choiceFor(parish);
    const state = readState();
    const around = state.near || state.at;
    go(Object.assign(state, {
      find: '',
      at: '',
      near: parish.name,
      county: choice.county,
      pick: choice.pick,
      radius: state.radius || $('radius').value || '10',
      unit: around ? state.unit : $('unit').value,
      sorted: around ? state.sorted : $('order').value,
      to: '', toCounty: '', toPick: '',
    }), origin);
  } catch (e) {
    showMessage(origin, e.message);
  }
}

function parishRows(tbody, parishes, action, label) {
  clear(tbody);
  for (const parish of parishes) {
    const row = document.createElement('tr');
    row.dataset.record = String(parish.record);
    cell(row, parish.name, 'Parish');
    cell(row, countyText(parish), 'County');
    cell(row, parish.map_ref, 'Map', 'map-ref');
    const td = document.createElement('td');
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'pick';
    button.textContent = label;
    button.setAttribute('aria-label', label + ' ' + parish.name + ', ' + parish.county);
    button.addEventListener('click', () => action(parish));
    td.appendChild(button);
    row.appendChild(td);
    tbody.appendChild(row);
  }
}

let foundParishes = [];

function showFound() {
  const filter = $('filter').value.trim().toUpperCase();
  const shown = foundParishes.filter((p) => !filter || p.name.includes(filter));
  $('find-summary').textContent = foundParishes.length === 0
      ? 'No parish matches.'
      : shown.length + ' of ' + foundParishes.length + ' parishes shown: choose one.';
  parishRows($('find-table').tBodies[0], shown, (p) => centreOn(p, 'search'), 'Choose');
}

function clearFind() {
  foundParishes = [];
  clear($('find-table').tBodies[0]);
  $('find-summary').textContent = '';
  $('find-area').hidden = true;
}

// Each render is numbered: an answer that arrives once a newer render has
// begun belongs to a state no longer shown (the server may answer requests
// out of order), and is dropped.
let renderNumber = 0;

function superseded(number) {
  return number !== renderNumber;
}

async function renderFind(state, number) {
  $('search-name').value = state.find;
  $('search-kind').value = state.kind;
  $('search-county').value = state.county;
  $('find-area').hidden = false;
  let answer;
  try {
    answer = await getJson('/api/find', {name: state.find, kind: state.kind, county: state.county});
  } catch (e) {
    if (superseded(number)) return;
    clearFind();
    showMessage('search', e.message);
    return;
  }
  if (superseded(number)) return;
  foundParishes = answer.parishes || [];
  showFound();
}

function apiNearParams(state) {
  const common = {radius: state.radius, unit: state.unit, sorted: state.sorted};
  return state.near
    ? Object.assign({name: state.near, county: state.county, pick: state.pick}, common)
    : Object.assign({at: state.at}, common);
}

function apiDistanceParams(state) {
  return {a: state.near, county_a: state.county, pick_a: state.pick,
    b: state.to, county_b: state.toCounty, pick_b: state.toPick, unit: state.unit};
}

function setDownloads(id, path, params) {
  for (const link of $(id).querySelectorAll('a')) {
    link.href = path + '?' + query(Object.assign({}, params, {format: link.dataset.format}));
  }
}

// Only the map's drawing is kept: nothing in it can run.
function cleanSvg(svg) {
  for (const bad of svg.querySelectorAll('script, foreignObject, iframe, a')) bad.remove();
  for (const element of [svg, ...svg.querySelectorAll('*')]) {
    for (const attribute of [...element.attributes]) {
      const name = attribute.name.toLowerCase();
      if (name.startsWith('on') || name === 'href' || name === 'xlink:href' || name === 'style') {
        element.removeAttribute(attribute.name);
      }
    }
  }
  return svg;
}

// The map shown, and how far it has been moved and scaled on the screen
// since: a move shows at once by a transform of the map's view, and the map
// of the new extent is then asked for and replaces it.
const map = {
  params: null,          // the near answer's parameters
  parishes: new Map(),   // record number -> parish of the answer
  centre: 0,             // the record number of the answer's centre, or 0
  svg: null,
  view: null,            // the map's group of what lies on the grid
  frame: null,           // the frame, in the map's units {x, y, w, h}
  k: 1, tx: 0, ty: 0,    // the move: shown at k * p + (tx, ty)
  generation: 0,         // one more at every move and every new answer
  timer: 0,
  dragged: false,
};

// The smallest and largest extent that a move may reach, in km.
const NARROWEST_KM = 2;
const WIDEST_KM = 4000;
// How long after the last move the map of the new extent is asked for.
const SETTLE_MS = 250;
// Targets on a touch screen: a dot's or a name's, in screen pixels.
const TARGET_PX = 24;

function clearMap() {
  map.generation += 1;
  clearTimeout(map.timer);
  map.svg = null;
  map.view = null;
  map.frame = null;
  clear($('map'));
  delete $('map').dataset.extent;
}

// The map's units for one screen pixel.
function unitsPerPixel(svg = map.svg) {
  const ctm = svg && svg.getScreenCTM();
  if (ctm && ctm.a > 0) return 1 / ctm.a;
  const box = svg.viewBox.baseVal;
  return box.width / svg.width.baseVal.value;
}

// A point of the screen in the map's units.
function mapPoint(clientX, clientY) {
  const point = map.svg.createSVGPoint();
  point.x = clientX;
  point.y = clientY;
  return point.matrixTransform(map.svg.getScreenCTM().inverse());
}

// The extent that the frame shows after the move: west, south, east, north
// in grid km (the map's y is the grid's northing turned over).
function movedExtent() {
  const f = map.frame;
  const left = (f.x - map.tx) / map.k;
  const right = (f.x + f.w - map.tx) / map.k;
  const top = (f.y - map.ty) / map.k;
  const bottom = (f.y + f.h - map.ty) / map.k;
  return {west: left, south: -bottom, east: right, north: -top};
}

function showMove() {
  map.view.setAttribute('transform',
      'translate(' + map.tx + ' ' + map.ty + ') scale(' + map.k + ')');
  map.generation += 1;
  clearTimeout(map.timer);
  map.timer = setTimeout(() => loadMap(movedExtent()), SETTLE_MS);
}

function panBy(dxPixels, dyPixels) {
  if (!map.view) return;
  const units = unitsPerPixel();
  map.tx += dxPixels * units;
  map.ty += dyPixels * units;
  showMove();
}

// Scales the map by `factor` about the point (x, y) of the map's units,
// within the narrowest and widest extents.
function zoomAt(factor, x, y) {
  if (!map.view) return;
  const width = map.frame.w / map.k;
  // Neither way narrower than NARROWEST_KM, whatever the frame's shape.
  const narrowest = NARROWEST_KM * Math.max(1, map.frame.w / map.frame.h);
  const wanted = Math.min(Math.max(width / factor, narrowest), WIDEST_KM);
  const f = width / wanted;
  if (Math.abs(f - 1) < 1e-9) return;
  map.k *= f;
  map.tx = f * (map.tx - x) + x;
  map.ty = f * (map.ty - y) + y;
  showMove();
}

function zoomAtMiddle(factor) {
  if (!map.view) return;
  zoomAt(factor, map.frame.x + map.frame.w / 2, map.frame.y + map.frame.h / 2);
}

// The frame's size in screen pixels for the map asked for: the page's
// width, and as tall as fits the window under the map's title.
function mapSize() {
  const width = Math.min(4000, Math.max(100, Math.floor($('map').clientWidth) - 2));
  const height = Math.min(4000, Math.max(100,
      Math.round(Math.min(window.innerHeight - 160, width * 0.8))));
  return width + 'x' + height;
}

function extentText(e) {
  return [e.west, e.south, e.east, e.north].map((v) => v.toFixed(3)).join(',');
}

// Asks for the map of `extent` (the answer's own when null) and shows it,
// unless the map has been moved again or the answer changed meanwhile.
async function loadMap(extent) {
  const generation = map.generation;
  const params = Object.assign({}, map.params, {format: 'svg', size: mapSize()});
  if (extent) params.extent = extentText(extent);
  let text;
  try {
    const response = await fetch('/api/near?' + query(params));
    if (generation !== map.generation) return;
    if (!response.ok) throw await responseError(response);
    text = await response.text();
  } catch (e) {
    if (generation !== map.generation) return;
    clearMap();
    showMessage('near', e.message);
    return;
  }
  if (generation !== map.generation) return;
  const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
  const svg = doc.documentElement;
  if (!svg || svg.nodeName !== 'svg') return;
  const shown = document.importNode(cleanSvg(svg), true);
  const box = $('map');
  clear(box);
  box.appendChild(shown);
  map.svg = shown;
  map.view = shown.querySelector('g.view');
  const frame = shown.querySelector('rect.frame');
  map.frame = frame ? {
    x: parseFloat(frame.getAttribute('x')),
    y: parseFloat(frame.getAttribute('y')),
    w: parseFloat(frame.getAttribute('width')),
    h: parseFloat(frame.getAttribute('height')),
  } : null;
  if (!map.view || !map.frame) map.view = null;
  map.k = 1;
  map.tx = 0;
  map.ty = 0;
  if (map.frame) {
    box.dataset.extent = extentText({west: map.frame.x, south: -(map.frame.y + map.frame.h),
      east: map.frame.x + map.frame.w, north: -map.frame.y});
  }
  wireMap(shown, map.parishes, 'near', map.view || shown);
}

// A hit target of the map for the parish of `record`: a click, RETURN or
// the space bar on it centres the page on the parish; `origin` names the
// form whose message says what went wrong.
function wireTarget(target, parish, origin) {
  target.setAttribute('aria-label', 'Centre on ' + parish.name + ', ' + parish.county);
  const open = () => centreOn(parish, origin);
  target.addEventListener('click', open);
  target.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      event.stopPropagation();
      open();
    }
  });
}

// Each name and each dot gets a clear target over it, at least TARGET_PX
// across on the screen, that takes the clicks (the dots' also the keyboard
// focus and the tooltip): the dots are drawn small. A dot or a name names
// its parish by its record number, so that two parishes of one square or
// of one name each open their own. `parishes` holds the parishes of the
// answer by record number; the targets go into `container`.
function wireMap(svg, parishes, origin, container) {
  const svgNs = 'http://www.w3.org/2000/svg';
  const layer = document.createElementNS(svgNs, 'g');
  layer.setAttribute('class', 'hits');
  const units = unitsPerPixel(svg);
  for (const text of svg.querySelectorAll('text.label[data-record], text.centre-name[data-record]')) {
    const parish = parishes.get(Number(text.dataset.record));
    if (!parish) continue;
    let box;
    try {
      box = text.getBBox();
    } catch (e) {
      continue;
    }
    // The text is laid out in pixels, scaled to the map's units.
    const grow = Math.max(0, TARGET_PX - box.height) / 2;
    const hit = document.createElementNS(svgNs, 'rect');
    hit.setAttribute('class', 'hit-label');
    hit.setAttribute('transform', text.getAttribute('transform') || '');
    hit.setAttribute('x', String(box.x - 2));
    hit.setAttribute('y', String(box.y - grow));
    hit.setAttribute('width', String(box.width + 4));
    hit.setAttribute('height', String(box.height + 2 * grow));
    hit.setAttribute('fill', 'transparent');
    hit.dataset.record = text.dataset.record;
    wireTarget(hit, parish, origin);
    layer.appendChild(hit);
  }
  for (const dot of svg.querySelectorAll('circle.parish[data-record]')) {
    const parish = parishes.get(Number(dot.dataset.record));
    if (!parish) continue;
    const hit = document.createElementNS(svgNs, 'circle');
    hit.setAttribute('class', 'hit');
    hit.setAttribute('cx', dot.getAttribute('cx'));
    hit.setAttribute('cy', dot.getAttribute('cy'));
    hit.setAttribute('r', String(Math.max(units * TARGET_PX / 2, parseFloat(dot.getAttribute('r')) || 0)));
    hit.setAttribute('fill', 'transparent');
    hit.setAttribute('tabindex', '0');
    hit.setAttribute('role', 'button');
    hit.dataset.record = dot.dataset.record;
    const title = document.createElementNS(svgNs, 'title');
    const shown = dot.querySelector('title');
    title.textContent = shown ? shown.textContent : parish.name + ', ' + parish.county;
    hit.appendChild(title);
    wireTarget(hit, parish, origin);
    layer.appendChild(hit);
  }
  container.appendChild(layer);
}

// The mouse wheel, dragging, two fingers and the keyboard move and zoom the
// map; a click after a drag is the drag's end, not a choice.
function startMapMoves() {
  const box = $('map');
  const pointers = new Map();
  let last = null;
  let moved = 0;
  const centroid = () => {
    const points = [...pointers.values()];
    if (points.length === 0) return null;
    const x = points.reduce((s, p) => s + p.x, 0) / points.length;
    const y = points.reduce((s, p) => s + p.y, 0) / points.length;
    const spread = points.length > 1
      ? Math.hypot(points[0].x - points[1].x, points[0].y - points[1].y) : 0;
    return {x: x, y: y, spread: spread};
  };
  box.addEventListener('wheel', (event) => {
    if (!map.view) return;
    event.preventDefault();
    const at = mapPoint(event.clientX, event.clientY);
    const pixels = event.deltaMode === 1 ? event.deltaY * 16 : event.deltaY;
    zoomAt(Math.exp(-pixels / 300), at.x, at.y);
  }, {passive: false});
  box.addEventListener('pointerdown', (event) => {
    if (!map.view || (event.pointerType === 'mouse' && event.button !== 0)) return;
    if (pointers.size === 0) {
      moved = 0;
      map.dragged = false;
    }
    pointers.set(event.pointerId, {x: event.clientX, y: event.clientY});
    last = centroid();
  });
  box.addEventListener('pointermove', (event) => {
    if (!pointers.has(event.pointerId)) return;
    pointers.set(event.pointerId, {x: event.clientX, y: event.clientY});
    const now = centroid();
    const dx = now.x - last.x;
    const dy = now.y - last.y;
    moved += Math.abs(dx) + Math.abs(dy) + Math.abs(now.spread - last.spread);
    if (moved > 4) {
      if (!box.hasPointerCapture(event.pointerId)) box.setPointerCapture(event.pointerId);
      box.classList.add('moving');
      map.dragged = true;
      panBy(dx, dy);
      if (pointers.size === 2 && last.spread > 0 && now.spread > 0) {
        const at = mapPoint(now.x, now.y);
        zoomAt(now.spread / last.spread, at.x, at.y);
      }
    }
    last = now;
  });
  const end = (event) => {
    if (!pointers.delete(event.pointerId)) return;
    last = centroid();
    if (pointers.size === 0) box.classList.remove('moving');
  };
  box.addEventListener('pointerup', end);
  box.addEventListener('pointercancel', end);
  box.addEventListener('click', (event) => {
    if (map.dragged) {
      event.stopPropagation();
      event.preventDefault();
      map.dragged = false;
    }
  }, true);
  // A click on the land, away from the dots and names, opens the parish
  // whose area holds that spot.
  box.addEventListener('click', (event) => {
    if (!map.view || event.target.closest('.hit, .hit-label')) return;
    const spot = gridSpot(event.clientX, event.clientY);
    if (spot) openAreaAt(spot);
  });
  box.addEventListener('keydown', (event) => {
    if (!map.view || event.altKey || event.ctrlKey || event.metaKey) return;
    const step = 80;
    const keys = {
      ArrowLeft: () => panBy(step, 0),
      ArrowRight: () => panBy(-step, 0),
      ArrowUp: () => panBy(0, step),
      ArrowDown: () => panBy(0, -step),
      '+': () => zoomAtMiddle(1.5),
      '=': () => zoomAtMiddle(1.5),
      '-': () => zoomAtMiddle(1 / 1.5),
      '0': () => wholeAnswer(),
    };
    const action = keys[event.key];
    if (!action) return;
    event.preventDefault();
    action();
  });
  $('zoom-in').addEventListener('click', () => zoomAtMiddle(1.5));
  $('zoom-out').addEventListener('click', () => zoomAtMiddle(1 / 1.5));
  $('zoom-reset').addEventListener('click', wholeAnswer);
  let width = box.clientWidth;
  window.addEventListener('resize', () => {
    if (!map.view || Math.abs(box.clientWidth - width) < 8) return;
    width = box.clientWidth;
    showMove();
  });
}

// The spot of the grid under a point of the screen, in grid km (north up),
// or null outside the map's frame.
function gridSpot(clientX, clientY) {
  const p = mapPoint(clientX, clientY);
  const f = map.frame;
  if (p.x < f.x || p.x > f.x + f.w || p.y < f.y || p.y > f.y + f.h) return null;
  const point = map.svg.createSVGPoint();
  point.x = clientX;
  point.y = clientY;
  const grid = point.matrixTransform(map.view.getScreenCTM().inverse());
  return {x: grid.x, y: -grid.y};
}

// The parish whose area holds the spot, if any: the sea and the land far
// from every parish belong to none, and a click there does nothing.
async function openAreaAt(spot) {
  const generation = map.generation;
  let answer;
  try {
    answer = await getJson('/api/cell', {x: spot.x.toFixed(3), y: spot.y.toFixed(3)});
  } catch (e) {
    showMessage('near', e.message);
    return;
  }
  if (generation !== map.generation) return;
  const parishes = answer.parishes || [];
  // The centre's own area, which the parishes of its square share, shows
  // what is shown already.
  if (parishes.length > 0 && !parishes.some((p) => p.record === map.centre)) {
    centreOn(parishes[0], 'near');
  }
}

function wholeAnswer() {
  if (!map.params) return;
  map.generation += 1;
  clearTimeout(map.timer);
  loadMap(null);
}

function clearNeighbours() {
  clear($('neighbours-list'));
  $('neighbours-summary').textContent = '';
  $('neighbours-area').hidden = true;
}

// The address of the answer around `parish`, with the radius, unit and
// order of the one shown.
function answerAddress(state, parish) {
  return '/?' + stateQuery(Object.assign({}, state, {
    find: '', at: '', near: parish.name, county: parish.county, pick: '',
    to: '', toCounty: '', toPick: '',
  }));
}

// A neighbour's link opens its answer; a click here finds which of the
// parishes of its name in its county it is, so that it opens that one and
// no other (the address alone lists them all when there are several).
function neighbourItem(state, parish, unit) {
  const item = document.createElement('li');
  item.dataset.record = String(parish.record);
  const link = document.createElement('a');
  link.href = answerAddress(state, parish);
  link.textContent = parish.name;
  link.addEventListener('click', (event) => {
    if (event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey || event.altKey) {
      return;
    }
    event.preventDefault();
    centreOn(parish, 'near');
  });
  item.appendChild(link);
  const text = parish.shares_cell
    ? ', ' + parish.county + ', in the same kilometre square'
    : ', ' + parish.county + ', ' + parish.distance.toFixed(2) + ' ' + unit +
      ' away, a border of ' + parish.border.toFixed(2) + ' ' + unit;
  item.appendChild(document.createTextNode(text));
  return item;
}

// The parishes whose areas border the centre's, nearest first, after those
// of its own square, which share its area; each a link to its own answer.
async function renderNeighbours(state, number) {
  clearNeighbours();
  let answer;
  try {
    answer = await getJson('/api/neighbours',
        {name: state.near, county: state.county, pick: state.pick, unit: state.unit});
  } catch (e) {
    if (superseded(number)) return;
    $('neighbours-area').hidden = false;
    $('neighbours-summary').textContent = e.message;
    return;
  }
  if (superseded(number)) return;
  const parishes = (answer.parishes || []).filter((p) => !answer.centre || p.record !== answer.centre.record);
  const list = $('neighbours-list');
  for (const parish of parishes) list.appendChild(neighbourItem(state, parish, answer.unit));
  const bordering = parishes.filter((p) => !p.shares_cell).length;
  const sharing = parishes.length - bordering;
  $('neighbours-summary').textContent = answer.message
      ? answer.message
      : (bordering === 0 ? 'No parish borders its area'
        : bordering + (bordering === 1 ? ' parish borders' : ' parishes border') +
          ' its area, nearest first') +
        (sharing === 0 ? '.' : sharing === 1 ? '; 1 shares it.' : '; ' + sharing + ' share it.');
  $('neighbours-area').hidden = false;
}

function clearNear() {
  clearNeighbours();
  clear($('near-table').tBodies[0]);
  $('near-summary').textContent = '';
  map.params = null;
  map.parishes = new Map();
  map.centre = 0;
  clearMap();
  for (const link of $('near-downloads').querySelectorAll('a')) link.removeAttribute('href');
  $('near-answer').hidden = true;
}

function nearRow(parish, centre, unit) {
  const row = document.createElement('tr');
  row.dataset.record = String(parish.record);
  if (centre && parish.record === centre.record) row.className = 'centre';
  const name = cell(row, '', 'Parish');
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'name';
  button.textContent = parish.name;
  button.setAttribute('aria-label', 'Centre on ' + parish.name + ', ' + parish.county);
  button.addEventListener('click', () => centreOn(parish, 'near'));
  name.appendChild(button);
  cell(row, countyText(parish), 'County');
  cell(row, parish.map_ref, 'Map', 'map-ref');
  cell(row, parish.distance.toFixed(2) + ' ' + unit, 'Distance', 'number');
  return row;
}

async function renderNear(state, origin, number) {
  $('near-area').hidden = false;
  $('radius').value = state.radius;
  $('unit').value = state.unit;
  $('order').value = state.sorted === '1' ? '1' : '0';
  $('centre-name').textContent = state.near || state.at;
  map.generation += 1;
  let answer;
  try {
    answer = await getJson('/api/near', apiNearParams(state));
  } catch (e) {
    if (superseded(number)) return;
    // The answer that was there is not this one's: it goes.
    clearNear();
    clearDistance();
    if (origin === 'search') {
      $('near-area').hidden = true;
      showMessage('search', e.message);
    } else {
      showMessage('near', e.message);
    }
    return;
  }
  if (superseded(number)) return;
  if (answer.candidates) {
    // A name of several parishes, from an address typed by hand.
    $('near-area').hidden = true;
    $('find-area').hidden = false;
    foundParishes = answer.candidates;
    showFound();
    return;
  }
  const tbody = $('near-table').tBodies[0];
  clear(tbody);
  const centre = answer.centre;
  $('centre-name').textContent = centre ? centre.name + ', ' + centre.county : state.at;
  const parishes = answer.parishes || [];
  map.parishes = new Map(parishes.map((p) => [p.record, p]));
  map.centre = centre ? centre.record : 0;
  for (const parish of parishes) tbody.appendChild(nearRow(parish, centre, answer.unit));
  $('near-summary').textContent = answer.message
      ? answer.message
      : parishes.length + (parishes.length === 1 ? ' parish' : ' parishes') +
        ' within ' + state.radius + ' ' + state.unit + '.';
  setDownloads('near-downloads', '/api/near', apiNearParams(state));
  $('near-answer').hidden = false;
  map.params = apiNearParams(state);
  clearMap();
  // The neighbours of a parish come while the map is drawn.
  const neighbours = state.near ? renderNeighbours(state, number) : clearNeighbours();
  await loadMap(null);
  await neighbours;
  if (superseded(number)) return;
  $('distance-area').hidden = !state.near;
  if (state.near) await renderDistance(state, number);
}

function clearDistance() {
  $('distance-line').textContent = '';
  $('distance-downloads').hidden = true;
  $('second-table').hidden = true;
}

async function renderDistance(state, number) {
  clearDistance();
  if (!state.to) return;
  let answer;
  try {
    answer = await getJson('/api/distance', apiDistanceParams(state));
  } catch (e) {
    if (!superseded(number)) showMessage('second', e.message);
    return;
  }
  if (superseded(number)) return;
  if (answer.candidates) {
    showSecondChoices(answer.candidates);
    return;
  }
  if (answer.message || !answer.parishes || answer.parishes.length < 2) {
    $('distance-line').textContent = answer.message || 'No distance.';
    return;
  }
  const [a, b] = answer.parishes;
  $('distance-line').textContent = 'Distance between ' + a.name + ', ' + a.county + ' and ' +
      b.name + ', ' + b.county + ': ' + answer.distance.toFixed(2) + ' ' + answer.unit + '.';
  setDownloads('distance-downloads', '/api/distance', apiDistanceParams(state));
  $('distance-downloads').hidden = false;
}

async function measureTo(parish) {
  try {
    const choice = await choiceFor(parish);
    go(Object.assign(readState(), {to: parish.name, toCounty: choice.county, toPick: choice.pick}), 'second');
  } catch (e) {
    showMessage('second', e.message);
  }
}

function showSecondChoices(parishes) {
  const table = $('second-table');
  table.hidden = false;
  parishRows(table.tBodies[0], parishes, measureTo, 'Measure');
  if (parishes.length === 0) $('distance-line').textContent = 'No parish matches.';
}

async function render(origin) {
  const number = ++renderNumber;
  clearMessages();
  const state = readState();
  $('find-area').hidden = !state.find;
  $('near-area').hidden = !(state.near || state.at);
  if (!state.find) clearFind();
  if (!(state.near || state.at)) clearNear();
  try {
    if (state.find) await renderFind(state, number);
    if ((state.near || state.at) && !superseded(number)) {
      await renderNear(state, origin, number);
    }
  } catch (e) {
    if (!superseded(number)) showMessage(origin || 'page', e.message);
  }
}

// The code list, read once: the Chapman table and the search's choice of
// county.
let chapmanCodes = null;

async function chapmanList() {
  if (!chapmanCodes) {
    const answer = await getJson('/api/chapman', {});
    chapmanCodes = answer.codes || [];
  }
  return chapmanCodes;
}

async function loadChapman() {
  try {
    const codes = await chapmanList();
    const tbody = $('chapman-table').tBodies[0];
    if (tbody.rows.length > 0) return;
    for (const entry of codes) {
      const row = document.createElement('tr');
      cell(row, entry.code, 'Code');
      cell(row, entry.name, 'County');
      tbody.appendChild(row);
    }
    showMessage('chapman', '');
  } catch (e) {
    showMessage('chapman', e.message);
  }
}

async function loadCounties() {
  let codes = [];
  try {
    codes = await chapmanList();
  } catch (e) {
    return;  // the search goes on without the choice; the list says why
  }
  const select = $('search-county');
  const wanted = readState().county;
  for (const entry of codes) {
    const option = document.createElement('option');
    option.value = entry.code;
    option.textContent = entry.code + ' ' + entry.name;
    select.appendChild(option);
  }
  if (readState().find) select.value = wanted;
}

// The family tree: the file chosen is sent whole, as its bytes, to the
// server, which keeps nothing of it. The table and the map are two answers
// to the same bytes; a download asks for its format the same way and is
// made in the page from what comes back.
const TREE_PATH = '/api/places';
const tree = {
  file: null,
  number: 0,            // one more for every tree sent
  parishes: new Map(),  // record number -> parish found
  urls: [],             // the downloads made, let go with the next tree
};

async function postTree(file, format) {
  const response = await fetch(TREE_PATH + '?' + query({format: format, name: file.name}), {
    method: 'POST',
    // The header and the type that only this page sends: a page of another
    // site would need the server's leave first, which it never gives.
    headers: {'X-Velmoran': '1', 'Content-Type': 'application/octet-stream'},
    body: file,
  });
  if (!response.ok) throw await responseError(response);
  return response;
}

// The file name that the server gives an answer, '' when none.
function attachmentName(response) {
  const found = /filename="([^"]*)"/.exec(response.headers.get('Content-Disposition') || '');
  return found ? found[1] : '';
}

function clearTree() {
  tree.number += 1;
  tree.parishes = new Map();
  for (const url of tree.urls) URL.revokeObjectURL(url);
  tree.urls = [];
  for (const link of $('tree-downloads').querySelectorAll('a')) {
    link.removeAttribute('href');
    link.removeAttribute('download');
  }
  clear($('tree-table').tBodies[0]);
  clear($('tree-map'));
  $('tree-summary').textContent = '';
  $('tree-answer').hidden = true;
}

// "BATH (SOM)": a parish as a table cell names it.
function parishLabel(parish) {
  return parish.name + ' (' + parish.county + ')';
}

// The parish of a place that is on the map: found, or found far from the
// file's own position.
function placeParish(place) {
  return place.outcome === 'found' || place.outcome === 'differs' ? place.parish : null;
}

function treeRow(place) {
  const row = document.createElement('tr');
  cell(row, place.place, 'Place');
  cell(row, String(place.events), 'Events', 'number');
  cell(row, place.outcome + (place.match ? ', ' + place.match : ''), 'Outcome');
  const parish = placeParish(place);
  const name = cell(row, '', 'Parish');
  if (parish) {
    row.dataset.record = String(parish.record);
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'name';
    button.textContent = parish.name;
    button.setAttribute('aria-label', 'Around ' + parish.name + ', ' + parish.county);
    button.addEventListener('click', () => openParish(parish));
    name.appendChild(button);
  } else if (place.candidates.length > 0) {
    name.textContent = 'one of ' + place.candidates.map(parishLabel).join(', ');
  } else if (place.suggestions.length > 0) {
    name.textContent = 'perhaps ' + place.suggestions.map(parishLabel).join(', ');
  } else if (place.parish) {
    name.textContent = place.parish.name;
  }
  const shown = parish || place.parish;
  cell(row, shown ? countyText(shown) : '', 'County');
  cell(row, shown ? shown.map_ref : '', 'Map', 'map-ref');
  return row;
}

// The radius answer of a parish of the tree, shown above.
async function openParish(parish) {
  await centreOn(parish, 'tree');
  $('near-area').scrollIntoView();
}

async function showTreeMap(file, number) {
  const response = await postTree(file, 'svg');
  const text = await response.text();
  if (number !== tree.number) return;
  const svg = new DOMParser().parseFromString(text, 'image/svg+xml').documentElement;
  if (!svg || svg.nodeName !== 'svg') return;
  const shown = document.importNode(cleanSvg(svg), true);
  const box = $('tree-map');
  clear(box);
  box.appendChild(shown);
  wireMap(shown, tree.parishes, 'tree', shown.querySelector('g.view') || shown);
}

async function sendTree(file) {
  clearTree();
  showMessage('tree', '');
  tree.file = file;
  const number = tree.number;
  let answer;
  try {
    answer = await (await postTree(file, 'json')).json();
  } catch (e) {
    if (number === tree.number) showMessage('tree', e.message);
    return;
  }
  if (number !== tree.number) return;
  const places = answer.places || [];
  const tbody = $('tree-table').tBodies[0];
  for (const place of places) {
    const parish = placeParish(place);
    if (parish) tree.parishes.set(parish.record, parish);
    tbody.appendChild(treeRow(place));
  }
  $('tree-summary').textContent = answer.title + '.';
  $('tree-answer').hidden = false;
  try {
    await showTreeMap(file, number);
  } catch (e) {
    if (number === tree.number) showMessage('tree', e.message);
  }
}

// A download's first click asks for its answer, which then stays in the
// page, under the link, until the next tree.
async function downloadTree(link, event) {
  if (link.getAttribute('href')) return;
  event.preventDefault();
  const number = tree.number;
  try {
    const response = await postTree(tree.file, link.dataset.format);
    const blob = await response.blob();
    if (number !== tree.number) return;
    const url = URL.createObjectURL(blob);
    tree.urls.push(url);
    link.download = attachmentName(response);
    link.href = url;
    link.click();
  } catch (e) {
    if (number === tree.number) showMessage('tree', e.message);
  }
}

function start() {
  $('search-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const name = $('search-name').value.trim();
    if (!name) return;
    $('filter').value = '';
    const kind = $('search-kind').value;
    const state = readState();
    if (kind === 'at') {
      const radius = state.radius || $('radius').value.trim() || '10';
      go(Object.assign(state, {
        find: '', near: '', at: name, county: '', pick: '',
        radius: radius,
        unit: state.near || state.at ? state.unit : $('unit').value,
        sorted: state.near || state.at ? state.sorted : $('order').value,
        to: '', toCounty: '', toPick: '',
      }), 'search');
      return;
    }
    go(Object.assign(state, {find: name, kind: kind, county: $('search-county').value,
      near: '', at: ''}), 'search');
  });
  $('filter').addEventListener('input', showFound);
  $('near-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const radius = $('radius').value.trim();
    const problem = radiusProblem(radius, $('unit').value);
    if (problem) {
      // Refused here as the server would refuse it: the answer shown is
      // not the one asked for, so it goes.
      clearNear();
      clearDistance();
      showMessage('near', problem);
      return;
    }
    showMessage('near', '');
    go(Object.assign(readState(), {
      radius: radius,
      unit: $('unit').value,
      sorted: $('order').value,
    }), 'near');
  });
  $('second-form').addEventListener('submit', async (event) => {
    event.preventDefault();
    const name = $('second-name').value.trim();
    if (!name) return;
    showMessage('second', '');
    try {
      const answer = await getJson('/api/find', {name: name, kind: $('search-kind').value === 'at'
        ? 'exact' : $('search-kind').value});
      $('distance-line').textContent = '';
      showSecondChoices(answer.parishes || []);
    } catch (e) {
      clearDistance();
      showMessage('second', e.message);
    }
  });
  $('tree-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const file = $('tree-file').files[0];
    if (file) sendTree(file);
  });
  for (const link of $('tree-downloads').querySelectorAll('a')) {
    link.addEventListener('click', (event) => downloadTree(link, event));
  }
  $('chapman').addEventListener('toggle', () => {
    if ($('chapman').open) loadChapman();
  });
  startMapMoves();
  window.addEventListener('popstate', () => render(null));
  loadCounties();
  render(null);
}

start();
