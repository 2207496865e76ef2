// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The trainee's page: joins the class over the WebSocket at /ws, shows the
// plant's picture as the server records it (it replays the items of the
// "picture" messages on a canvas and draws nothing of its own), asks the
// server which element a press lands on, and gives the operator's commands.
// Every text from the server or of a name goes in as text, never as HTML.
'use strict';

(() => {
  const W = 790;
  const H = 571;
  const BACKGROUND = '#d3d3d3';
  const SHELVE_SECONDS = 600;
  const TOKEN_KEY = 'morvika.token';

  const $ = (id) => document.getElementById(id);
  const texts = JSON.parse($('texts').textContent);
  const language = document.documentElement.lang === 'sv' ? 'sv' : 'en';
  const locale = language === 'sv' ? 'sv-SE' : 'en-GB';

  // A text of the page in its language, %1, %2... replaced by `args`.
  function t(source, ...args) {
    const pattern = Object.prototype.hasOwnProperty.call(texts, source) ? texts[source] : source;
    return pattern.replace(/%(\d)/g, (m, d) => (args[d - 1] !== undefined ? String(args[d - 1]) : m));
  }
  // A number as the page's language writes it.
  function number(value, decimals) {
    return new Intl.NumberFormat(locale, { maximumFractionDigits: decimals, useGrouping: false })
      .format(value);
  }

  // ---- The connection: join, rejoin by itself with back-off.

  let socket = null;
  let token = sessionStorage.getItem(TOKEN_KEY);
  let joined = false;
  let asking = null;  // the join or rejoin sent and not yet answered
  let pendingJoin = null;
  let retries = 0;
  let retryTimer = null;
  let takenOver = false;

  function send(message) {
    if (socket && socket.readyState === WebSocket.OPEN) {
      socket.send(JSON.stringify(message));
      return true;
    }
    return false;
  }

  function connect() {
    if (socket) {
      return;
    }
    clearTimeout(retryTimer);
    retryTimer = null;
    const scheme = location.protocol === 'https:' ? 'wss://' : 'ws://';
    socket = new WebSocket(scheme + location.host + '/ws');
    $('connection').textContent = t('Connecting…');
    socket.onopen = () => {
      retries = 0;
      $('connection').textContent = '';
      if (pendingJoin) {
        asking = 'join';
        send(pendingJoin);
      } else if (token) {
        asking = 'rejoin';
        send({ type: 'rejoin', token, language });
      }
    };
    socket.onmessage = (event) => {
      let message;
      try {
        message = JSON.parse(event.data);
      } catch (e) {
        return;
      }
      handle(message);
    };
    socket.onclose = (event) => {
      socket = null;
      joined = false;
      closeMenu();
      if (event.reason === 'taken over') {
        takenOver = true;
        $('connection').textContent = t('This trainee was taken over by another connection.');
        return;
      }
      if (token && !takenOver && event.reason === 'the class has ended') {
        // The teacher may resume the class, which keeps the token: look
        // again every 15 seconds.
        retries = 4;
        $('connection').textContent =
          t('The class has ended. This page joins again by itself if your teacher resumes it.');
        retryTimer = setTimeout(connect, 15000);
      } else if (token && !takenOver) {
        // Back off: 1, 2, 4, 8 and then every 15 seconds.
        const seconds = Math.min(15, 2 ** retries);
        retries += 1;
        $('connection').textContent = t('Connection lost: joining again in %1 s', seconds);
        retryTimer = setTimeout(connect, seconds * 1000);
      } else if (!joined) {
        $('join').disabled = false;
      }
    };
  }

  $('join-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const code = $('code').value.trim();
    const name = $('name').value.trim();
    if (!code || !name) {
      return;
    }
    pendingJoin = { type: 'join', code, name, language };
    $('join-error').textContent = '';
    if (!send(pendingJoin)) {
      connect();
    } else {
      asking = 'join';
    }
  });

  // ---- The messages from the server.

  function handle(message) {
    switch (message.type) {
      case 'joined': return onJoined(message);
      case 'error': return onError(message);
      case 'briefing': return onBriefing(message);
      case 'state': return onState(message);
      case 'picture': return onPicture(message);
      case 'menu': return onMenu(message);
      case 'alarms': return onAlarms(message);
      case 'message': return onLessonMessage(message);
      case 'freeze': return onFreeze();
      case 'end': return onEnd(message);
      default: return undefined;
    }
  }

  function onJoined(message) {
    joined = true;
    asking = null;
    pendingJoin = null;
    token = message.token;
    sessionStorage.setItem(TOKEN_KEY, token);
    $('join-view').hidden = true;
    $('class-view').hidden = false;
    $('trainee').textContent = message.name;
    $('lesson-title').textContent = message.lesson || '';
    $('messages').replaceChildren();
    $('end').hidden = true;
    $('briefing').hidden = true;
    $('error').textContent = '';
    fit();
  }

  function onError(message) {
    if (asking === 'rejoin') {
      // The token is of no use any more: join afresh.
      asking = null;
      token = null;
      sessionStorage.removeItem(TOKEN_KEY);
      $('class-view').hidden = true;
      $('join-view').hidden = false;
      $('join').disabled = false;
      return;
    }
    if (asking === 'join' || !joined) {
      asking = null;
      $('join-error').textContent = message.text;
      return;
    }
    $('error').textContent = message.text;
  }

  function onBriefing(message) {
    $('briefing').hidden = false;
    $('briefing-title').textContent = message.title;
    $('briefing-text').textContent = message.description;
    $('briefing-hint').textContent = t('The plant is frozen: read the task, then press Start.');
    $('start').hidden = false;
  }

  function onFreeze() {
    $('briefing').hidden = false;
    $('briefing-title').textContent = '';
    $('briefing-text').textContent = '';
    $('briefing-hint').textContent = t('The lesson froze the plant: press Start to go on.');
  }

  function onState(message) {
    if (message.running) {
      $('briefing').hidden = true;
    }
  }

  $('start').addEventListener('click', () => send({ type: 'start' }));

  function onLessonMessage(message) {
    const item = document.createElement('li');
    item.textContent = message.text;
    $('messages').append(item);
  }

  function onEnd(message) {
    $('briefing').hidden = true;
    $('end').hidden = false;
    const checks = $('end-checks');
    checks.replaceChildren();
    if (message.score === undefined) {
      $('end-score').textContent = '';
      return;
    }
    $('end-score').textContent = t('Score: %1 % (%2)', number(message.score, 1),
      message.passed ? t('passed') : t('not passed'));
    for (const check of message.checks || []) {
      const item = document.createElement('li');
      item.textContent = t('%1: %2 of %3 points (%4)', check.name,
        number(check.weight - check.deduction, 2), number(check.weight, 2), check.figure);
      checks.append(item);
    }
  }

  // ---- The plant's picture: the recorded items, replayed in order.

  const canvas = $('canvas');
  const context = canvas.getContext('2d');
  let items = new Map();  // id -> item, in drawing order
  let fonts = [];
  let scale = 1;  // CSS pixels per picture pixel
  let drawing = false;
  // The calls the last drawing made, in order, for whoever checks the page.
  let replayed = [];

  function onPicture(message) {
    if (message.full) {
      items = new Map();
    }
    if (message.fonts) {
      fonts = message.fonts;
    }
    for (const entry of message.items) {
      const id = entry[0];
      let item;
      if (entry.length === 2) {
        item = items.get(id);
        if (!item) {
          continue;
        }
        item.text = entry[1];
        item.hidden = false;
      } else if (entry[1] === 't') {
        item = { kind: 't', colour: entry[2], font: entry[3], x: entry[4], y: entry[5], text: entry[6] };
      } else {
        item = { kind: entry[1], colour: entry[2], a: entry[3], b: entry[4], c: entry[5], d: entry[6] };
      }
      items.delete(id);
      items.set(id, item);
    }
    for (const id of message.removed || []) {
      const item = items.get(id);
      if (item) {
        item.hidden = true;
      }
    }
    if (message.clock !== undefined) {
      $('clock').textContent = message.clock;
    }
    requestDraw();
  }

  function requestDraw() {
    if (!drawing) {
      drawing = true;
      requestAnimationFrame(draw);
    }
  }

  function colourText(rgb) {
    return '#' + rgb.toString(16).padStart(6, '0');
  }

  function fontText(index) {
    const [family, points] = fonts[index] || ['CourierNew', 8];
    const pixels = (points * 96) / 72;
    return `${pixels}px ${family}, "Courier New", "Liberation Mono", "DejaVu Sans Mono", monospace`;
  }

  function draw() {
    drawing = false;
    const k = canvas.width / W;
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.fillStyle = BACKGROUND;
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.setTransform(k, 0, 0, k, 0, 0);
    context.lineWidth = 1;
    context.lineCap = 'square';
    const calls = [];
    for (const item of items.values()) {
      if (item.hidden) {
        continue;
      }
      const colour = colourText(item.colour);
      if (item.kind === 't') {
        context.font = fontText(item.font);
        context.fillStyle = colour;
        context.textBaseline = 'alphabetic';
        const ascent = context.measureText(item.text).fontBoundingBoxAscent || 0;
        context.fillText(item.text, item.x, item.y + ascent);
        calls.push(['t', item.colour, item.font, item.x, item.y, item.text]);
        continue;
      }
      context.strokeStyle = colour;
      context.beginPath();
      if (item.kind === 'l') {
        context.moveTo(item.a + 0.5, item.b + 0.5);
        context.lineTo(item.c + 0.5, item.d + 0.5);
      } else if (item.kind === 'e') {
        context.ellipse(item.a + item.c / 2 + 0.5, item.b + item.d / 2 + 0.5, item.c / 2, item.d / 2,
          0, 0, 2 * Math.PI);
      } else {
        context.rect(item.a + 0.5, item.b + 0.5, item.c, item.d);
      }
      context.stroke();
      calls.push([item.kind, item.colour, item.a, item.b, item.c, item.d]);
    }
    replayed = calls;
  }

  // The canvas fits the room beside or above the panel, keeping the
  // picture's aspect, with as many device pixels as the screen has.
  function fit() {
    const plant = $('plant');
    const header = document.querySelector('header');
    const roomWidth = plant.clientWidth;
    const roomHeight = Math.max(window.innerHeight - header.offsetHeight - 16, 200);
    const s = Math.max(Math.min(roomWidth / W, roomHeight / H), 0.2);
    const cssWidth = Math.floor(W * s);
    const cssHeight = Math.floor(H * s);
    const ratio = window.devicePixelRatio || 1;
    if (canvas.style.width === cssWidth + 'px' && canvas.width === Math.round(cssWidth * ratio)) {
      return;
    }
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    canvas.width = Math.round(cssWidth * ratio);
    canvas.height = Math.round(cssHeight * ratio);
    scale = cssWidth / W;
    closeMenu();
    requestDraw();
  }
  new ResizeObserver(fit).observe($('plant'));
  window.addEventListener('resize', fit);

  // ---- Presses, the menus and the travel-time dialog.

  const menu = $('menu');
  const dialog = $('dialog');
  let menuPressed = false;  // a press began on the menu since it opened
  menu.addEventListener('pointerdown', () => {
    menuPressed = true;
  });
  let dialogTarget = null;

  canvas.addEventListener('pointerdown', (event) => {
    if (!event.isPrimary) {
      return;
    }
    event.preventDefault();
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) / scale);
    const y = Math.floor((event.clientY - box.top) / scale);
    closeMenu();
    send({ type: 'press', x, y });
  });

  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && !menu.hidden) {
      closeMenu();
    }
  });

  document.addEventListener('pointerdown', (event) => {
    if (!menu.hidden && !menu.contains(event.target) && event.target !== canvas) {
      closeMenu();
    }
  });

  // Places `element` with its top-left at (x, y) of the picture, kept
  // within the plant's box.
  function place(element, x, y) {
    const plant = $('plant');
    const left = Math.min(Math.max(x * scale, 0), Math.max(plant.clientWidth - element.offsetWidth, 0));
    const top = Math.min(Math.max(y * scale, 0), Math.max(canvas.offsetHeight - element.offsetHeight, 0));
    element.style.left = left + 'px';
    element.style.top = top + 'px';
  }

  function onMenu(message) {
    closeMenu();
    if (!message.element) {
      return;
    }
    const entries = message.pump
      ? [['Starta', () => command('open:' + message.element)],
        ['Stoppa', () => command('close:' + message.element)],
        ['Gtidskonst', () => openDialog(message)]]
      : [['Öppna', () => command('open:' + message.element)],
        ['Stäng', () => command('close:' + message.element)],
        ['Gtidkonst', () => openDialog(message)]];
    for (const [label, act] of entries) {
      const button = document.createElement('button');
      button.type = 'button';
      button.setAttribute('role', 'menuitem');
      button.textContent = label;
      button.addEventListener('click', (event) => {
        // The click that ends the press which opened the menu may land on
        // it: only a press begun on the menu (or the keyboard) chooses.
        if (!menuPressed && event.detail !== 0) {
          return;
        }
        closeMenu();
        act();
      });
      menu.append(button);
    }
    menu.dataset.element = message.element;
    menu.hidden = false;
    place(menu, message.menu_x, message.menu_y);
    menu.firstChild.focus({ preventScroll: true });
  }

  function closeMenu() {
    menuPressed = false;
    menu.hidden = true;
    menu.replaceChildren();
    delete menu.dataset.element;
  }

  function command(text) {
    send({ type: 'command', text });
  }

  // The field keeps the value typed; it shows one decimal, steps by 0.1
  // and stays within 0.1 to 1.0.
  let gtValue = 0.1;
  function clampGt(value) {
    return Math.min(Math.max(value, 0.1), 1.0);
  }
  function showGt() {
    $('gt').value = gtValue.toFixed(1);
  }
  function readGt() {
    const typed = Number($('gt').value.trim().replace(',', '.'));
    if ($('gt').value.trim() !== gtValue.toFixed(1) && Number.isFinite(typed) && $('gt').value.trim() !== '') {
      gtValue = clampGt(typed);
    }
    showGt();
  }
  function stepGt(steps) {
    readGt();
    gtValue = clampGt(Math.round(gtValue * 10 + steps) / 10);
    showGt();
  }

  function openDialog(message) {
    dialogTarget = message.element;
    gtValue = clampGt(message.gt);
    showGt();
    dialog.hidden = false;
    place(dialog, message.dialog_x, message.dialog_y);
    $('gt').focus({ preventScroll: true });
  }
  function closeDialog() {
    dialog.hidden = true;
    dialogTarget = null;
  }
  $('gt-up').addEventListener('click', () => stepGt(1));
  $('gt-down').addEventListener('click', () => stepGt(-1));
  $('gt').addEventListener('change', readGt);
  $('gt').addEventListener('keydown', (event) => {
    if (event.key === 'ArrowUp') {
      event.preventDefault();
      stepGt(1);
    } else if (event.key === 'ArrowDown') {
      event.preventDefault();
      stepGt(-1);
    }
  });
  dialog.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') {
      closeDialog();
    }
  });
  $('gt-ok').addEventListener('click', () => {
    const target = dialogTarget;
    readGt();
    closeDialog();
    if (target) {
      command(`gt:${target}:${gtValue}`);
    }
  });
  $('gt-cancel').addEventListener('click', closeDialog);

  // ---- The alarm panel.

  const PRIORITY_RANK = { high: 0, medium: 1, low: 2 };
  const PRIORITY_TEXT = { high: '▲ High', medium: '◆ Medium', low: '● Low' };
  const STATE_TEXT = {
    active: 'Unacknowledged',
    acknowledged: 'Acknowledged',
    returned: 'Returned, unacknowledged',
  };
  let alarms = [];
  let chosen = null;  // the tag of the chosen alarm

  function onAlarms(message) {
    alarms = message.alarms.slice().sort((p, q) =>
      (PRIORITY_RANK[p.priority] - PRIORITY_RANK[q.priority]) || (q.since - p.since));
    if (!alarms.some((alarm) => alarm.tag === chosen)) {
      chosen = alarms.length > 0 ? alarms[0].tag : null;
    }
    showAlarms();
  }

  function showAlarms() {
    const body = document.querySelector('#alarms tbody');
    body.replaceChildren();
    for (const alarm of alarms) {
      const row = document.createElement('tr');
      row.classList.add(alarm.priority);
      if (alarm.state !== 'acknowledged' && alarm.state !== 'normal') {
        row.classList.add('unacknowledged');
      }
      if (alarm.tag === chosen) {
        row.classList.add('chosen');
      }
      let state = STATE_TEXT[alarm.state] ? t(STATE_TEXT[alarm.state]) : alarm.state;
      if (alarm.shelved) {
        state = t('Shelved');
      }
      for (const text of [t(PRIORITY_TEXT[alarm.priority] || alarm.priority), alarm.time, alarm.tag,
        alarm.message, state]) {
        const cell = document.createElement('td');
        cell.textContent = text;
        row.append(cell);
      }
      row.addEventListener('click', () => {
        chosen = alarm.tag;
        showAlarms();
      });
      body.append(row);
    }
    $('no-alarms').hidden = alarms.length > 0;
    const alarm = alarms.find((a) => a.tag === chosen);
    $('ack').disabled = !alarm || alarm.state === 'acknowledged' || alarm.state === 'normal';
    $('shelve').disabled = !alarm || alarm.shelved;
    $('ack-all').disabled = !alarms.some((a) => a.state === 'active' || a.state === 'returned');
    showResponse($('cause'), 'Likely cause: %1', alarm && alarm.cause);
    showResponse($('action'), 'What to do: %1', alarm && alarm.action);
  }

  function showResponse(element, pattern, text) {
    element.hidden = !text;
    element.textContent = text ? t(pattern, text) : '';
  }

  $('ack').addEventListener('click', () => chosen && command('ack:' + chosen));
  $('ack-all').addEventListener('click', () => command('ack:all'));
  $('shelve').addEventListener('click', () => chosen && command(`shelve:${chosen}:${SHELVE_SECONDS}`));

  // ---- Start: rejoin at once with a kept token.
  if (token) {
    $('join').disabled = true;
    connect();
  }

  // For whoever checks the page: what it replayed, and its state.
  window.morvikaPage = {
    replayed: () => replayed,
    scale: () => scale,
    joined: () => joined,
  };
})();
