// The page of velmoran-web: a search, the parishes around the one chosen
// (table and map), the distance to a second one and the Chapman codes, all
// from the server's API. The state is the address's query, so that links,
// reloads and the back button work. Names go into the page as text only.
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

function showMessage(text) {
  $('message').textContent = text || '';
}

async function getJson(path, params) {
  const response = await fetch(path + '?' + query(params));
  let body = null;
  try {
    body = await response.json();
  } catch (e) {
    body = null;
  }
  if (!response.ok) {
    throw new Error(body && body.error ? body.error : 'the server answered ' + response.status);
  }
  return body;
}

function cell(row, text, className) {
  const td = document.createElement('td');
  td.textContent = text;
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

// The state of the page, read from and written to the address.
function readState() {
  const p = new URLSearchParams(location.search);
  return {
    find: p.get('find') || '',
    kind: p.get('kind') || 'exact',
    near: p.get('near') || '',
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
  return query({
    find: state.find,
    kind: state.find && state.kind !== 'exact' ? state.kind : '',
    near: state.near,
    county: state.near ? state.county : '',
    pick: state.near ? state.pick : '',
    radius: state.near ? state.radius : '',
    unit: state.near ? state.unit : '',
    sorted: state.near && state.sorted === '1' ? '1' : '',
    to: state.near ? state.to : '',
    to_county: state.near && state.to ? state.toCounty : '',
    to_pick: state.near && state.to ? state.toPick : '',
  });
}

function go(state) {
  const search = stateQuery(state);
  history.pushState(null, '', search ? '/?' + search : '/');
  render();
}

// The county and the number among the parishes of its name in that county
// that name `parish` alone.
async function choiceFor(parish) {
  const found = await getJson('/api/find', {name: parish.name, county: parish.county});
  const same = found.parishes || [];
  if (same.length <= 1) return {county: parish.county, pick: ''};
  const index = same.findIndex((p) => p.map_ref === parish.map_ref &&
      p.grid_x === parish.grid_x && p.grid_y === parish.grid_y);
  return {county: parish.county, pick: index >= 0 ? String(index + 1) : ''};
}

async function centreOn(parish) {
  try {
    const choice = await choiceFor(parish);
    const state = readState();
    go(Object.assign(state, {
      find: '',
      near: parish.name,
      county: choice.county,
      pick: choice.pick,
      radius: state.radius || $('radius').value || '10',
      unit: state.near ? state.unit : $('unit').value,
      sorted: state.near ? state.sorted : $('order').value,
      to: '', toCounty: '', toPick: '',
    }));
  } catch (e) {
    showMessage(e.message);
  }
}

function parishRows(tbody, parishes, action, label) {
  clear(tbody);
  for (const parish of parishes) {
    const row = document.createElement('tr');
    cell(row, parish.name);
    cell(row, countyText(parish));
    cell(row, parish.map_ref);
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
  parishRows($('find-table').tBodies[0], shown, centreOn, 'Choose');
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
  $('find-area').hidden = false;
  const answer = await getJson('/api/find', {name: state.find, kind: state.kind});
  if (superseded(number)) return;
  foundParishes = answer.parishes || [];
  showFound();
}

function apiNearParams(state) {
  return {name: state.near, county: state.county, pick: state.pick,
    radius: state.radius, unit: state.unit, sorted: state.sorted};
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

// Each dot gets a larger, clear circle above the whole map that takes the
// clicks, the keyboard focus and the tooltip, for the dots themselves are
// drawn small.
function wireDots(svg, parishes) {
  const box = svg.viewBox && svg.viewBox.baseVal;
  const reach = box && box.width > 0 ? box.width / 90 : 1;
  const svgNs = 'http://www.w3.org/2000/svg';
  const layer = document.createElementNS(svgNs, 'g');
  layer.setAttribute('class', 'hits');
  for (const dot of svg.querySelectorAll('circle.parish')) {
    const cx = parseFloat(dot.getAttribute('cx'));
    const cy = parseFloat(dot.getAttribute('cy'));
    // A dot stands in its kilometre square, north up: grid (x, y) is drawn
    // at (x, -y) or at the square's middle, (x + 0.5, -(y + 0.5)).
    const x = Math.floor(cx);
    const y = Math.floor(-cy);
    const parish = parishes.find((p) => p.grid_x === x && p.grid_y === y);
    if (!parish) continue;
    const hit = document.createElementNS(svgNs, 'circle');
    hit.setAttribute('class', 'hit');
    hit.setAttribute('cx', String(cx));
    hit.setAttribute('cy', String(cy));
    hit.setAttribute('r', String(Math.max(reach, parseFloat(dot.getAttribute('r')) || 0)));
    hit.setAttribute('fill', 'transparent');
    hit.setAttribute('tabindex', '0');
    hit.setAttribute('role', 'button');
    hit.setAttribute('aria-label', 'Centre on ' + parish.name + ', ' + parish.county);
    const title = document.createElementNS(svgNs, 'title');
    const shown = dot.querySelector('title');
    title.textContent = shown ? shown.textContent : parish.name + ', ' + parish.county;
    hit.appendChild(title);
    hit.addEventListener('click', () => centreOn(parish));
    hit.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' || event.key === ' ') {
        event.preventDefault();
        centreOn(parish);
      }
    });
    layer.appendChild(hit);
  }
  svg.appendChild(layer);
}

async function renderMap(state, parishes, number) {
  const map = $('map');
  clear(map);
  const response = await fetch('/api/near?' + query(Object.assign(apiNearParams(state), {format: 'svg'})));
  if (superseded(number) || !response.ok) return;
  const text = await response.text();
  if (superseded(number)) return;
  const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
  const svg = doc.documentElement;
  if (!svg || svg.nodeName !== 'svg') return;
  const shown = document.importNode(cleanSvg(svg), true);
  wireDots(shown, parishes);
  map.appendChild(shown);
}

async function renderNear(state, number) {
  $('near-area').hidden = false;
  $('radius').value = state.radius;
  $('unit').value = state.unit;
  $('order').value = state.sorted === '1' ? '1' : '0';
  const answer = await getJson('/api/near', apiNearParams(state));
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
  $('centre-name').textContent = centre ? centre.name + ', ' + centre.county : state.near;
  const parishes = answer.parishes || [];
  for (const parish of parishes) {
    const row = document.createElement('tr');
    if (centre && parish.name === centre.name && parish.county === centre.county &&
        parish.grid_x === centre.grid_x && parish.grid_y === centre.grid_y) {
      row.className = 'centre';
    }
    cell(row, parish.name);
    cell(row, countyText(parish));
    cell(row, parish.map_ref);
    cell(row, parish.distance.toFixed(2) + ' ' + answer.unit, 'number');
    tbody.appendChild(row);
  }
  $('near-summary').textContent = answer.message
      ? answer.message
      : parishes.length + (parishes.length === 1 ? ' parish' : ' parishes') +
        ' within ' + state.radius + ' ' + state.unit + '.';
  setDownloads('near-downloads', '/api/near', apiNearParams(state));
  await renderMap(state, parishes, number);
  if (superseded(number)) return;
  await renderDistance(state, number);
}

async function renderDistance(state, number) {
  $('distance-line').textContent = '';
  $('distance-downloads').hidden = true;
  $('second-table').hidden = true;
  if (!state.to) return;
  const answer = await getJson('/api/distance', apiDistanceParams(state));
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
    go(Object.assign(readState(), {to: parish.name, toCounty: choice.county, toPick: choice.pick}));
  } catch (e) {
    showMessage(e.message);
  }
}

function showSecondChoices(parishes) {
  const table = $('second-table');
  table.hidden = false;
  parishRows(table.tBodies[0], parishes, measureTo, 'Measure');
  if (parishes.length === 0) $('distance-line').textContent = 'No parish matches.';
}

async function render() {
  const number = ++renderNumber;
  showMessage('');
  const state = readState();
  $('find-area').hidden = !state.find;
  $('near-area').hidden = !state.near;
  try {
    if (state.find) await renderFind(state, number);
    if (state.near && !superseded(number)) await renderNear(state, number);
  } catch (e) {
    if (!superseded(number)) showMessage(e.message);
  }
}

let chapmanLoaded = false;

async function loadChapman() {
  if (chapmanLoaded) return;
  chapmanLoaded = true;
  try {
    const answer = await getJson('/api/chapman', {});
    const tbody = $('chapman-table').tBodies[0];
    clear(tbody);
    for (const entry of answer.codes) {
      const row = document.createElement('tr');
      cell(row, entry.code);
      cell(row, entry.name);
      tbody.appendChild(row);
    }
  } catch (e) {
    chapmanLoaded = false;
    showMessage(e.message);
  }
}

function start() {
  $('search-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const name = $('search-name').value.trim();
    if (!name) return;
    $('filter').value = '';
    go(Object.assign(readState(), {find: name, kind: $('search-kind').value, near: ''}));
  });
  $('filter').addEventListener('input', showFound);
  $('near-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const radius = $('radius').value.trim();
    if (!(Number(radius) > 0) || !Number.isFinite(Number(radius))) {
      showMessage('The radius must be a number greater than 0.');
      return;
    }
    go(Object.assign(readState(), {
      radius: radius,
      unit: $('unit').value,
      sorted: $('order').value,
    }));
  });
  $('second-form').addEventListener('submit', async (event) => {
    event.preventDefault();
    const name = $('second-name').value.trim();
    if (!name) return;
    try {
      const answer = await getJson('/api/find', {name: name, kind: $('search-kind').value});
      $('distance-line').textContent = '';
      showSecondChoices(answer.parishes || []);
    } catch (e) {
      showMessage(e.message);
    }
  });
  $('chapman').addEventListener('toggle', () => {
    if ($('chapman').open) loadChapman();
  });
  window.addEventListener('popstate', render);
  render();
}

start();
